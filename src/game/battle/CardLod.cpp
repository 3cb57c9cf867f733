/*
 * Keeps a card's body hidden and measures its distance to the camera now and then until it is near
 * enough. Start picks the reach and the period and checks at once; Update repeats the check until
 * one succeeds and disables the component.
 */
#include "game/battle/CardLod.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "services/quality/GraphicQualityController.h"

namespace Game {

void CardLod::Start() {
    if (card) card->SetActive(false);
    if (engine::Camera* c = engine::Camera::main()) _camera = c->transform();
    _frame = engine::Random::Range(6, 10);
    // The shorter reach on Low applies from the first check on.
    if (GraphicQualityController::IsLow()) threshold = kLowQualityThreshold;
    Check();
}

void CardLod::Update() {
    if (_enabled) return;
    // With period 7 this checks on frames 7, 14, 21 and so on.
    if (engine::Time::frameCount() % _frame == 0) Check();
}

void CardLod::Check() {
    // There may have been no main camera at Start, so each check looks again until one is found.
    if (!_camera) {
        engine::Camera* c = engine::Camera::main();
        if (!c) return;
        _camera = c->transform();
    }
    float d = (_camera.Get()->position() - transform()->position()).magnitude();
    if (d < static_cast<float>(threshold)) {
        if (card) card->SetActive(true);
        _enabled = true;
        SetEnabled(false); // shown for good: no more checks
    }
}

} // namespace Game

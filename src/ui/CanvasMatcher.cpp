/*
 * Sets the canvas on the same object to follow either its width or its height, looking at the
 * screen size every frame but writing only after a change.
 */
#include "ui/CanvasMatcher.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace Game::UI {

float CanvasMatcher::MatchFor(float screenWidth, float screenHeight, float referenceWidth,
                              float referenceHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceHeight <= 0) return 0.0f;
    // A 1080 by 1920 reference has ratio 0.56, so a 1920 by 1080 window (1.78) gives 1; equal
    // ratios give 0.
    return screenWidth / screenHeight > referenceWidth / referenceHeight ? 1.0f : 0.0f;
}

void CanvasMatcher::Awake() {
    Apply();
}

void CanvasMatcher::Update() {
    if (engine::Screen::width() != _width || engine::Screen::height() != _height) Apply();
}

void CanvasMatcher::Apply() {
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    engine::Vector2 ref = canvas->referenceResolution();
    canvas->SetMatchWidthOrHeight(
        MatchFor(static_cast<float>(_width), static_cast<float>(_height), ref.x, ref.y));
}

} // namespace Game::UI

/*
 * Keeps a fill value and mirrors it in the sprite through Apply, which serves both the initial
 * value and each tween step.
 */
#include "game/battle/FillController.h"

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace Game {

void FillController::Awake() {
    Apply(fillPercent);
}

bool FillController::Fill(float percent, float duration) {
    const float from = fillPercent, to = fillPercent + percent;
    // The field's address identifies the tween, so a new fill replaces the running one and starts
    // from the value reached so far.
    engine::Tweens::Kill(&fillPercent);
    engine::Tweens::Value(from, to, duration, [this](float v) { Apply(v); }).SetTarget(&fillPercent);
    return to >= 1.0f;
}

void FillController::Apply(float value) {
    fillPercent = value;
    if (!renderer) return;
    // A value of 0.25 leaves an arc of 270 degrees and a fill amount of 0.25. Above 1 the arc
    // turns negative, and only the fill amount is clamped.
    const float arc = (1.0f - value) * 360.0f;
    renderer->material()->SetFloat(kArcProperty, arc);
    renderer->fillMethod = engine::SpriteRenderer::FillMethod::Radial360;
    renderer->fillAmount = engine::Mathf::Clamp01(1.0f - arc / 360.0f);
}

} // namespace Game

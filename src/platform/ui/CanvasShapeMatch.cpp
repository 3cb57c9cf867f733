/*
 * Sets the match of the canvas on the same object to pure width or pure height, in Awake and again
 * whenever the screen size changes.
 */
#include "platform/ui/CanvasShapeMatch.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace engine {

float CanvasShapeMatch::MatchFor(float screenWidth, float screenHeight, float referenceWidth,
                                 float referenceHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 0.0f;
    // For a 1080x1920 reference (0.5625), a 1920x1080 screen (1.78) gives 1 and a 1080x2400 screen
    // (0.45) gives 0.
    return screenWidth / screenHeight > referenceWidth / referenceHeight ? 1.0f : 0.0f;
}

void CanvasShapeMatch::Awake() {
    Apply();
}

void CanvasShapeMatch::Update() {
    if (Screen::width() != _width || Screen::height() != _height) Apply();
}

void CanvasShapeMatch::Apply() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas) return;
    // Stored once a canvas is found; until then the size stays at -1 and Update keeps trying.
    _width = Screen::width();
    _height = Screen::height();
    Vector2 ref = canvas->referenceResolution();
    canvas->SetMatchWidthOrHeight(
        MatchFor(static_cast<float>(_width), static_cast<float>(_height), ref.x, ref.y));
}

} // namespace engine

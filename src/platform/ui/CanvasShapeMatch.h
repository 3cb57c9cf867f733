#pragma once
// Keeps a scale-with-screen canvas usable in any window shape: a screen
// narrower than the canvas's reference matches its width (a portrait phone),
// a wider one matches its height, so the reference layout always fits inside.
// Sits on the canvas's object.
#include "platform/core/Component.h"

namespace engine {

class CanvasShapeMatch : public Component {
public:
    // The match for a screen of the given size against a reference size.
    static float MatchFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    int _width = -1, _height = -1;
};

} // namespace engine

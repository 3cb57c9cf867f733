#pragma once
// Keeps a scale-with-screen canvas usable in any window shape: a screen
// narrower than the reference matches its width (portrait phones), a wider
// one matches its height, so the reference layout always fits inside.
#include "platform/core/World.h"

namespace Game::UI {

class CanvasMatcher : public engine::Component {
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

} // namespace Game::UI

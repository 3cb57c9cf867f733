#pragma once
// Scene-wide look of the render world: fog, sky and ambient light.
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace engine {

struct RenderSettings {
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.6f, 0.7f, 1.0f};
    float fogStartDistance = 20.0f; // linear
    float fogEndDistance = 120.0f;  // linear
    float fogDensity = 0.01f;       // exponential modes

    // The sky behind everything: a skybox material when set, else this vertical gradient.
    std::shared_ptr<Material> skybox;
    Color skyTopColor{0.35f, 0.55f, 0.9f, 1.0f};
    Color skyHorizonColor{0.8f, 0.88f, 0.95f, 1.0f};
    Color skyBottomColor{0.45f, 0.45f, 0.5f, 1.0f};

    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    float ambientIntensity = 1.0f;

    // Engine quality preset the backend reads (0 = lowest); lights' shadow modes still apply.
    int qualityLevel = 2;
    float shadowDistance = 60.0f;

    // Fog factor at a distance from the camera: 1 = no fog, 0 = fully fogged.
    float FogFactor(float distance) const;
};

} // namespace engine

#pragma once
// The road's look, shared by every road mesh through one material: its colour
// and which of the designed road textures it shows.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace Game {

class ColorController : public engine::Component {
public:
    std::shared_ptr<engine::Material> road;
    std::vector<std::shared_ptr<engine::Texture>> roadTextures;
    int roadTextureID = 0;

    void SetRoadColor(engine::Color color);
    // Any index picks a texture: below 0 the first, at or past the end the last.
    void SetRoadTexture(int id);
    void RemoveRoadTexture();
};

} // namespace Game

#pragma once
// The pictures of the monster cards. The content loader gives every monster
// form a portrait sprite of kPortraitPixels square (kPortraitMetres wide on a
// card), a grey variant for the base kinds, and the rewarded-card pictures;
// with a renderer that draws pixels, CardArt paints them once at load: each
// form's own procedural model seen from the front, the grey variant
// desaturated from it, the rewarded pictures over a golden burst, and so the
// boss icons, which share their monster's portrait. Without pixels (headless)
// the same sprites keep their flat placeholder.
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Color.h"

namespace engine {
class ArtKit;
class Camera;
class Sprite;
class Texture;
} // namespace engine

namespace Game {

struct GameContent;
struct MonsterLook;

class CardArt : public engine::Component {
public:
    static constexpr int kPortraitPixels = 128;
    static constexpr float kPortraitMetres = 0.8f;
    // The layer the portrait models stand on while they are drawn.
    static constexpr int kPortraitLayer = 31;

    std::shared_ptr<const GameContent> content;
    std::shared_ptr<engine::ArtKit> kit;

    // A placeholder portrait: a soft disc of the colour on a clear square.
    static std::shared_ptr<engine::Sprite> Placeholder(const char* name, engine::Color color);
    // Sets `camera` up to take the portrait of a figure of height and radius standing at
    // `feet` (facing +Z) on the portrait layer: the framing every card picture shares.
    static void FramePortrait(engine::Camera& camera, float height, float radius, engine::Vector3 feet);
    // Paints every picture; false when the renderer draws no pixels.
    bool PaintAll();
    int painted() const { return _painted; }

protected:
    void Start() override;

private:
    bool Paint(const MonsterLook& look, engine::Texture& target);

    int _painted = 0;
    std::vector<engine::Color> _burst; // behind rewarded portraits, made on first use
};

} // namespace Game

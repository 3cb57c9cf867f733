#pragma once
// The pictures of the monster cards. The content loader gives every monster
// form a portrait sprite of kPortraitPixels square (kPortraitMetres wide on a
// card), a grey variant for the base kinds, and the rewarded-card pictures;
// with a renderer that draws pixels, CardArt paints them: each form's own
// procedural model seen from the front, the grey variant desaturated from it,
// the rewarded pictures over a golden burst, and so the boss icons, which
// share their monster's portrait. Without pixels (headless) the same sprites
// keep their flat placeholder.
//
// Painting all of them takes a while, so a picture is painted before the first
// frame that can show it and the rest while the menu stands: the boss icons at
// start, the cards of each level as it is built (before that frame draws),
// the others a few a frame once the menu has stood for kSpreadDelaySeconds,
// and all that remain at once as soon as the game leaves the loading screen
// and the menu or the monster list opens.
#include <memory>
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"

namespace engine {
class ArtKit;
class Camera;
class Sprite;
class Texture;
} // namespace engine

namespace Game {

struct FollowerCreationData;
struct GameContent;
struct MonsterLook;
class LevelController;
class MonsterListController;

class CardArt : public engine::Component {
public:
    static constexpr int kPortraitPixels = 128;
    static constexpr float kPortraitMetres = 0.8f;
    // The layer the portrait models stand on while they are drawn.
    static constexpr int kPortraitLayer = 31;
    // How long the menu stands (real time) before the remaining pictures are painted, and how many a frame.
    static constexpr float kSpreadDelaySeconds = 0.5f;
    static constexpr int kSpreadPerFrame = 2;

    std::shared_ptr<const GameContent> content;
    std::shared_ptr<engine::ArtKit> kit;
    // The cards of each level it builds are painted before they are drawn; unset, nothing waits for a level.
    LevelController* levelController = nullptr;
    // While it is open every picture is painted.
    MonsterListController* monsterList = nullptr;

    // A placeholder portrait: a soft disc of the colour on a clear square.
    static std::shared_ptr<engine::Sprite> Placeholder(const char* name, engine::Color color);
    // Sets `camera` up to take the portrait of a figure of height and radius standing at
    // `feet` (facing +Z) on the portrait layer: the framing every card picture shares.
    static void FramePortrait(engine::Camera& camera, float height, float radius, engine::Vector3 feet);
    // Paints every picture not painted yet; false when the renderer draws no pixels.
    bool PaintAll();
    // Paints the pictures of one kind (a base kind's with its grey and rewarded ones) unless done.
    void PaintKind(FollowerType type);
    // Whether the kind's pictures are painted (false for a kind without any).
    bool IsPainted(FollowerType type) const;
    // Portraits painted so far (each form's own, not its grey or golden copies).
    int painted() const { return _painted; }
    // Forms whose pictures are still to paint.
    int remaining() const { return _remaining; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class Form { Base, Merged, Diamond };
    struct Job {
        const FollowerCreationData* follower = nullptr;
        Form form = Form::Base;
        bool done = false;
    };

    void MakeJobs();
    // The index of the job painting that kind's pictures, or -1.
    int IndexOf(FollowerType type) const;
    // False when the renderer draws no pixels (every job is then dropped).
    bool Run(Job& job);
    bool Paint(const MonsterLook& look, engine::Texture& target);
    void PaintLevelCards();

    std::vector<Job> _jobs;
    bool _jobsMade = false;
    bool _noPixels = false;
    int _painted = 0;
    int _remaining = 0;
    bool _levelBuilt = false; // a level was built since the last frame
    double _menuSince = -1.0; // real time the menu opened, while it stands
    engine::EventToken _levelToken;
    std::vector<engine::Color> _burst; // behind rewarded portraits, made on first use
};

} // namespace Game

#pragma once
// The animated pictures of video cards. While the game uses video cards, the
// content loader gives every form the designers list a clip of
// kPortraitPixels-square frames on an atlas (no pixels yet). CardVideo arms
// those clips in its world: a clip's pictures are drawn the first time a card
// plays it, one frame per step of its player, so nothing is drawn at start-up
// and a level draws only the clips its visible cards show. A frame is the
// form's procedural model in the still portrait's framing, posed along one
// cycle of its motion and turning a little to each side and back. Without a
// renderer that draws pixels (headless) the clips are ready at once and keep
// an empty atlas, and a later world with pixels draws them.
#include <memory>
#include <string>
#include <vector>

#include "game/battle/MonstersData.h"
#include "platform/core/World.h"

namespace engine {
class ArtKit;
class VideoClip;
} // namespace engine

namespace Game {

struct GameContent;
struct MonsterLook;

class CardVideo : public engine::Component {
public:
    // Frames per row of a clip's atlas.
    static constexpr int kColumns = 4;
    // Where the models stand while they are drawn (apart from the still portraits).
    static constexpr float kStageDepth = -600.0f;
    // The settings' bounds (values outside are checked by the content checker).
    static constexpr int kMinFrames = 2, kMaxFrames = 64;
    static constexpr float kMinFramesPerSecond = 1.0f, kMaxFramesPerSecond = 60.0f;
    static constexpr float kMaxTurnDegrees = 90.0f;
    // The motions a clip can loop.
    static bool IsMotion(const std::string& motion);

    std::shared_ptr<const GameContent> content;
    std::shared_ptr<engine::ArtKit> kit;

    // The clip of one form's card, framed like its still portrait; pictures drawn once armed and played.
    static std::shared_ptr<engine::VideoClip> MakeClip(const std::string& name,
                                                       const MonstersData::VideoCards& settings);
    // Makes `clip` draw its pictures of `look` when it is next played (one frame per step).
    static void Arm(engine::VideoClip& clip, const MonsterLook& look, std::shared_ptr<engine::ArtKit> kit,
                    const MonstersData::VideoCards& settings);
    // Clips this world has armed and not yet finished drawing.
    int pending() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ArmOnce(const std::shared_ptr<engine::VideoClip>& clip, const MonsterLook& look);

    std::vector<std::shared_ptr<engine::VideoClip>> _armed;
};

} // namespace Game

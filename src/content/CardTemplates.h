#pragma once
// The road and hand card templates, one per card frame, built with procedural
// art: a framed body standing on its bottom edge and facing -Z, with the
// monster picture over its tier backdrop, the name banner, the cost coin with
// its fill meter, the power badge, the merge stars and the merge glow. Meshes,
// materials and the small shape textures are shared by every card.
#include <memory>

#include "platform/core/World.h"

namespace engine {
class ArtKit;
}

namespace Game {

class CardTemplates {
public:
    // The six frames a player can choose ("CardFrameIndex" 0..5).
    static constexpr int kFrameCount = 6;

    explicit CardTemplates(std::shared_ptr<engine::ArtKit> kit);
    ~CardTemplates();

    // The card of frame `index` (clamped to the frames).
    engine::Prefab Frame(int index) const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

} // namespace Game

#pragma once
// Slot positions shared by every item stack.
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class StackUtilities {
public:
    // Moves item under stackPoint (keeping its world placement) and returns the local
    // position of slot `count`, sized by the predefined box of the item's kind.
    // Flat (is2D): rows of rowCount across (+x), then the next row forward (+z), each
    // box lifted to sit on the point. Cubic: layers of rowCount x columnCount, upwards.
    static engine::Vector3 AddCollectable(Collectables::Collectable* item, bool is2D, int count, float offset,
                                          engine::Transform* stackPoint, int rowCount, int columnCount);
    // The slot position alone, for a box of size `size`.
    static engine::Vector3 SlotPosition(engine::Vector3 size, bool is2D, int count, float offset,
                                        int rowCount, int columnCount);
};

} // namespace Game

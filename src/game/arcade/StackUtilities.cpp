/*
 * Turns an item's running number in a stack into a local grid position, flat or in layers. The
 * caller still has to move the item there.
 */
#include "game/arcade/StackUtilities.h"

#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"

namespace Game {

using engine::Vector3;

Vector3 StackUtilities::SlotPosition(Vector3 s, bool is2D, int count, float offset, int rowCount,
                                     int columnCount) {
    // Guards the divisions and remainders below against zero.
    if (rowCount < 1) rowCount = 1;
    if (columnCount < 1) columnCount = 1;
    if (is2D) {
        // Half the box is added on all three axes. With unit boxes, offset 0.5 and rowCount 3,
        // slot 7 is at (2.0, 0.5, 3.5).
        Vector3 h = s * 0.5f;
        return Vector3::right() * ((s.x + offset) * static_cast<float>(count % rowCount)) +
               Vector3::forward() * ((s.z + offset) * static_cast<float>(count / rowCount)) + h;
    }
    // With 3 by 2 slots a layer holds 6, so slot 10 gets x 1, z 1 and layer 1.
    int layer = rowCount * columnCount;
    int xi = count % rowCount;
    int zi = (count % layer) / rowCount;
    int yi = count / layer;
    return Vector3::right() * (s.x * static_cast<float>(xi)) +
           Vector3::up() * (s.y * static_cast<float>(yi)) +
           Vector3::forward() * (s.z * static_cast<float>(zi));
}

Vector3 StackUtilities::AddCollectable(Collectables::Collectable* item, bool is2D, int count, float offset,
                                       engine::Transform* stackPoint, int rowCount, int columnCount) {
    item->transform()->SetParent(stackPoint, true);
    Vector3 size =
        Collectables::CollectableManager::Instance
            ? Collectables::CollectableManager::Instance->GetPredefinedBounds(item->collectableType).size()
            : item->bounds.size();
    return SlotPosition(size, is2D, count, offset, rowCount, columnCount);
}

} // namespace Game

// The item kinds' small behaviours.
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleCardMerged.h"
#include "game/arcade/IdleMonster.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

namespace {
// Clamps the level into the list, so three entries and level 5 give the one at index 2. Null means
// an empty list; otherwise the pointer refers into the caller's vector and holds only while that
// vector is unchanged.
template <class T> const T* Pick(const std::vector<T>& list, int level) {
    if (list.empty()) return nullptr;
    if (level < 0) level = 0;
    if (level >= static_cast<int>(list.size())) level = static_cast<int>(list.size()) - 1;
    return &list[static_cast<size_t>(level)];
}
} // namespace

void IdleCard::SetLevel(int newLevel) {
    // The stored level has no upper clamp: with three meshes, 5 stays 5 while the mesh at index 2
    // is shown.
    level = newLevel < 0 ? 0 : newLevel;
    if (const auto* mesh = Pick(levelMeshes, level); mesh && body) body->mesh = *mesh;
}

void IdleMonster::SetLevel(int newLevel) {
    level = newLevel < 0 ? 0 : newLevel;
    if (const auto* mesh = Pick(levelMeshes, level); mesh && renderer) renderer->mesh = *mesh;
}

void IdleMonster::ChangeMat() {
    if (renderer && mat) renderer->SetSharedMaterial(mat);
}

void IdleMonster::MakeRaw() {
    if (renderer && rawMat) renderer->SetSharedMaterial(rawMat);
}

void IdleCardMerged::SetIcon(const std::shared_ptr<engine::Mesh>& backMesh,
                             const std::shared_ptr<engine::Mesh>& frontMesh) {
    // A null mesh leaves the current one in place, so a reused card keeps its previous look on
    // that side.
    if (back && backMesh) back->mesh = backMesh;
    if (front && frontMesh) front->mesh = frontMesh;
}

void IdleCardMerged::UpdateName(std::string_view text) {
    if (name) name->SetText(text);
}

} // namespace Game

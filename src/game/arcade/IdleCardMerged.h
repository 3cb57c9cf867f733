#pragma once
// A card merged with a figure, and its golden copy: a back by card level, a
// front by figure level and the figure's name on a label.
#include <memory>
#include <string_view>

#include "game/arcade/Collectable.h"

namespace engine {
class Mesh;
class MeshRenderer;
class TextLabel;
} // namespace engine

namespace Game {

class IdleCardMerged : public Collectables::Collectable {
public:
    int level = 0;
    engine::MeshRenderer* back = nullptr;
    engine::MeshRenderer* front = nullptr;
    engine::TextLabel* name = nullptr;

    void SetIcon(const std::shared_ptr<engine::Mesh>& backMesh,
                 const std::shared_ptr<engine::Mesh>& frontMesh);
    void UpdateName(std::string_view text);
};

class IdleGoldenCard : public IdleCardMerged {};

} // namespace Game

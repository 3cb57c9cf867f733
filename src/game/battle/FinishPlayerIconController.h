#pragma once
// The picture of the selected player skin, shown beside the finish's versus
// display. It takes the stored skin when created; the skin shop calls
// UpdatePlayer when the player picks another.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace Game {

class FinishPlayerIconController : public engine::Component {
public:
    engine::Image* icon = nullptr;
    // The skins' icons in skin-name order.
    std::vector<std::shared_ptr<engine::Sprite>> skinIcons;

    // Shows the icon of skin `skinName` (a stored value outside the list shows the first skin).
    void UpdatePlayer(int skinName);

protected:
    void Awake() override;
};

} // namespace Game

#pragma once
// Hides a road card's body until the camera comes near. The distance is checked
// once every 6 to 9 frames (the period drawn per card, so many cards spread
// their checks over frames); once shown, the card stops checking.
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Game {

class CardLod : public engine::Component {
public:
    static constexpr int kThreshold = 75;
    static constexpr int kLowQualityThreshold = 60;

    engine::GameObject* card = nullptr; // the object shown
    int threshold = kThreshold;

    bool isShown() const { return _enabled; }
    int period() const { return _frame; }

protected:
    void Start() override;
    void Update() override;

private:
    void Check();

    engine::Ref<engine::Transform> _camera;
    int _frame = 6;
    bool _enabled = false;
};

} // namespace Game

#pragma once
// The golden machine: while activated (five products per rewarded video) it
// copies merged cards into golden cards of the same level.
#include <memory>

#include "game/arcade/ProducerBase.h"

namespace engine {
class Mesh;
class SplineComputer;
} // namespace engine

namespace Game {

class IdleCardMerged;

class GoldenCardProducer : public ProducerBase {
public:
    static constexpr int kProductsPerActivation = 5;

    engine::Event<> OnDeactivate;
    bool isActive = false;
    engine::SplineComputer* cardRoad = nullptr;
    std::shared_ptr<engine::Mesh> goldenSprite; // the golden card back

    void Produce() override;
    void CreateProduceItem() override;
    void CreateSample() override {}
    void ActivateProduction();
    void SetPercent(float percent);
    int producedCount() const { return _producedCount; }

private:
    void EndTravel();
    IdleCardMerged* _IdleCard = nullptr;
    int _copyLevel = 0;
    std::shared_ptr<engine::Mesh> _copyFront;
    std::string _copyName;
    int _producedCount = 0;
};

} // namespace Game

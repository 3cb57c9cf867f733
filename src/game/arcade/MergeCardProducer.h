#pragma once
// The merge machine: one card and one figure travel along their two roads into
// the machine and come out as one merged card of level card + 3 x figure.
#include <memory>
#include <string>
#include <vector>

#include "game/arcade/ProducerBase.h"

namespace engine {
class Mesh;
class SplineComputer;
} // namespace engine

namespace Game {

class CardProducer;
class IdleCard;
class IdleMonster;
class ModelProducer;

class MergeCardProducer : public ProducerBase {
public:
    static constexpr float kToRoadSeconds = 0.25f;

    CollectableStackPoint* collectableStackPointModel = nullptr; // figures (the base input takes cards)
    engine::SplineComputer* modelRoad = nullptr;
    engine::SplineComputer* cardRoad = nullptr;
    std::vector<std::shared_ptr<engine::Mesh>> backs;  // by card level
    std::vector<std::shared_ptr<engine::Mesh>> fronts; // by figure level
    std::vector<std::string> names;                    // by figure level
    ModelProducer* modelProducer = nullptr;
    CardProducer* cardProducer = nullptr;
    int level = 0;

    void Produce() override;
    void CreateProduceItem() override;
    // Cards and figures that were waiting at the last save, as copies of what the
    // feeding machines make now.
    void CreateSample() override;
    void UpdatModelProduceLevel(int newLevel) { level = newLevel < 0 ? 0 : newLevel; }
    int GetIdleMonsterLevel() const;
    void AddModel();
    void RemoveModel() { AddModel(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Travel(float t);
    void EndTravel();
    IdleCard* _IdleCard = nullptr;
    IdleMonster* _IdleMonster = nullptr;
    int _mergedCardLevel = 0, _mergedFigureLevel = 0;
    engine::EventToken _modelCollected, _modelRemoved, _modelProduce;
};

} // namespace Game

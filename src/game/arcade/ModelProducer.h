#pragma once
// The figure machine: samples in, one monster figure of the machine's figure
// level out, raw at first and finished by the animation.
#include "game/arcade/ProducerBase.h"

namespace Game {

class ModelProducer : public ProducerBase {
public:
    engine::Event<int> OnUpgrade;
    int level = 0;

    void UpdatModelProduceLevel(int newLevel);
    void Upgrade(int newLevel) override { UpdatModelProduceLevel(newLevel); }
    void CreateProducts(int count) override;
    void CreateProduceItem() override;
    void ChangeMonsterMat() override;
};

} // namespace Game

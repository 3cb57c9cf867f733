#pragma once
// The card machine: samples in, one card of the machine's card level out.
#include "game/arcade/ProducerBase.h"

namespace Game {

class CardProducer : public ProducerBase {
public:
    engine::Event<int> OnUpgrade;
    int level = 0;

    void UpdatCardProduceLevel(int newLevel);
    void Upgrade(int newLevel) override { UpdatCardProduceLevel(newLevel); }
    void CreateProducts(int count) override;
    void CreateProduceItem() override;
};

} // namespace Game

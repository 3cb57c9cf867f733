#pragma once
// The merge machine's upgrade: its speed (1 + 0.1 x level). Save list: [speed level].
#include "game/arcade/upgrades/Upgradable.h"

namespace Game {

class MergeCardProducer;

class MergeCardUpgrade : public Upgradable {
public:
    MergeCardProducer* cardProducer = nullptr;
    int speedLevel = 0;

    void SaveData() override;
    void LoadData() override;
    void UpgradeWithKey(UpgradeType type) override;
    void UpgradeCardSpeed();

protected:
    void Start() override;
};

} // namespace Game

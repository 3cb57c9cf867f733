#pragma once
// Switches an object on when it starts (a building's parts kept off while the
// scene is put together).
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Game {

class EnableOnStart : public engine::Component {
public:
    engine::GameObject* activated = nullptr;

protected:
    void Start() override {
        if (activated) activated->SetActive(true);
    }
};

} // namespace Game

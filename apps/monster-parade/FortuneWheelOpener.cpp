/*
 * Waits through the scene changes until the menu state, the canvas and its wheel panel are all
 * there, then opens the panel and removes its own object.
 */
#include "apps/monster-parade/FortuneWheelOpener.h"

#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "ui/GameUI.h"
#include "ui/panels/FortuneWheelPanel.h"

void FortuneWheelOpener::Create() {
    engine::GameObject* go = engine::GameObject::Create("FortuneWheelOpener");
    go->AddComponent<FortuneWheelOpener>();
    engine::DontDestroyOnLoad(go);
}

void FortuneWheelOpener::Update() {
    Game::GameManager* gm = Game::GameManager::Instance;
    if (!gm || gm->CurrentGameState() != Game::GameState::Menu) return;
    engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
    auto* ui = canvas ? canvas->GetComponent<Game::UI::GameUI>() : nullptr;
    if (!ui || !ui->fortuneWheelPanel) return;
    ui->fortuneWheelPanel->Open();
    // Without this, the next update on the menu would call Open again.
    engine::Object::Destroy(gameObject());
}

/*
 * Assembles the game's screens under one canvas in a single batch and hands the panels to a
 * UIManager, together with the game manager. The order of the Create calls matters twice: it sets
 * which panel is drawn on top, and a panel has to exist before a callback or field elsewhere can
 * point to it. Once awake, GameUI listens for the factory's wheel pad and opens the wheel screen
 * with that pad's values, until it is destroyed.
 */
#include "ui/GameUI.h"

#include "game/arcade/rewards/FortuneWheelActivateArea.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MissionsController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasShapeMatch.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/GemCounterView.h"
#include "ui/UIManager.h"
#include "ui/arcade/UpgradePanel.h"
#include "ui/panels/ArcadeIdlePanel.h"
#include "ui/panels/FadePanel.h"
#include "ui/panels/FinishFailPanel.h"
#include "ui/panels/FinishSuccessPanel.h"
#include "ui/panels/FortuneWheelPanel.h"
#include "ui/panels/GameplayPanel.h"
#include "ui/panels/IntroPanel.h"
#include "ui/panels/LoadingPanel.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/MissionsPanel.h"
#include "ui/panels/MonsterListPanel.h"
#include "ui/panels/NoConnectionPanel.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/widgets/FreeCoinWidget.h"

namespace Game::UI {

using engine::Color;

namespace {

// Builds the cover for two movements, sliding halves and a growing disc, plus a full-screen image
// that starts inactive. Grow is the one selected here, and the halves wait off to the sides.
Panels::FadePanel* BuildFadePanel(engine::Transform* canvas) {
    engine::RectTransform* root = UIKit::Stretch("FadePanel", canvas);
    engine::RectTransform* full = UIKit::Stretch("FullImage", root->transform());
    engine::Image* fullImage = UIKit::Fill(full, Palette::Sky);
    full->gameObject()->SetActive(false);
    // The slide's halves: each covers its half of the screen when at the centre.
    engine::RectTransform* left = engine::RectTransform::Create("Left", root->transform());
    left->SetStretch({0, 0}, {0.5f, 1});
    UIKit::Fill(left, Palette::Sky);
    engine::RectTransform* right = engine::RectTransform::Create("Right", root->transform());
    right->SetStretch({0.5f, 0}, {1, 1});
    UIKit::Fill(right, Palette::Sky);
    // The grow disc: 100 units across, scaled 50 times it covers any screen shape.
    engine::RectTransform* grow =
        UIKit::Box("GrowImage", root->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A corner radius of half the 100-unit side makes the square a circle, and scale 0 keeps it
    // out of sight at the start. At scale 50 it is 5000 units across, against a diagonal of about
    // 2200 for the reference layout.
    engine::Image* growImage = UIKit::Fill(grow, Palette::Sky, 50.0f);
    grow->transform()->SetLocalScale({0, 0, 0});

    auto* fade = root->gameObject()->AddComponent<Panels::FadePanel>();
    fade->left = left;
    fade->right = right;
    fade->fullImage = fullImage;
    fade->growImage = growImage;
    fade->fadeType = Panels::FadePanel::FadeType::Grow;
    // The distance is read from the component, so the starting places agree with the value the
    // panel itself holds.
    left->SetAnchoredPosition({-fade->slideDistance, 0});
    right->SetAnchoredPosition({fade->slideDistance, 0});
    return fade;
}

} // namespace

GameUI* GameUI::Create(GameManager* gameManager, MonsterListController* monsterListController,
                       const FortuneWheelData* fortuneWheel, const UpgradeData* upgrades) {
    // One batch: the components wake once every field is set.
    engine::World* world = engine::World::Current();
    world->BeginBatch();
    engine::Canvas* canvas = engine::Canvas::Create("UICanvas");
    canvas->SetReferenceResolution({kReferenceWidth, kReferenceHeight});
    canvas->gameObject()->AddComponent<engine::CanvasShapeMatch>();
    auto* ui = canvas->gameObject()->AddComponent<GameUI>();
    engine::Transform* c = canvas->transform();
    // The panels share the kit stored in the component, so an icon drawn for one is reused by the
    // next.
    UIKit& kit = ui->kit;

    // Sibling order is draw order: later panels cover earlier ones.
    ui->gameplayPanel = Panels::GameplayPanel::Create(c, kit);
    ui->menuPanel = Panels::MenuPanel::Create(c, kit, nullptr);
    GameplayController* hubForGems = gameManager ? gameManager->gameplayController : nullptr;
    GemCounterView::Create(c, kit, gameManager, hubForGems ? hubForGems->gemCurrencyController : nullptr);
    ui->settingsPanel = Panels::SettingsPanel::Create(c, kit);
    // The menu is created first so that the settings card is drawn over it, so this link can be
    // made only now.
    ui->menuPanel->settingsPanel = ui->settingsPanel;
    GameplayController* hub = gameManager ? gameManager->gameplayController : nullptr;
    MissionsController* missions = hub ? hub->missionsController : nullptr;
    ui->missionsPanel = Panels::MissionsPanel::Create(c, kit, missions);
    ui->monsterListPanel = Panels::MonsterListPanel::Create(c, kit, monsterListController);
    Panels::MissionsPanel* missionsPanel = ui->missionsPanel;
    Panels::MonsterListPanel* monsterList = ui->monsterListPanel;
    // The callbacks capture copies of the panel pointers, not references to the locals, since they
    // run after Create has returned.
    ui->menuPanel->onOpenMissions = [missionsPanel] { missionsPanel->AnimateOpen(); };
    ui->menuPanel->onOpenMonsterList = [monsterList] { monsterList->OpenMonsterList(); };
    if (missions) {
        // A handle rather than the pointer: the missions controller isn't created under this
        // canvas and may go first, and the indicator then reads as off. With no controller the
        // callback is left unset.
        engine::Ref<MissionsController> ref(missions);
        ui->menuPanel->showIndicator = [ref] { return ref && ref->IsIndicatorVisible(); };
    }
    ui->finishSuccessPanel = Panels::FinishSuccessPanel::Create(c, kit);
    ui->finishFailPanel = Panels::FinishFailPanel::Create(c, kit);
    ui->noConnectionPanel = Panels::NoConnectionPanel::Create(c, kit);
    ui->arcadeIdlePanel = Panels::ArcadeIdlePanel::Create(c, kit);
    ui->upgradePanel = UpgradePanel::Create(c, kit, upgrades);
    ui->fortuneWheelPanel = Panels::FortuneWheelPanel::Create(c, kit, fortuneWheel);
    ui->arcadeIdlePanel->freeCoinPanel = Widgets::FreeCoinWidget::Create(canvas);
    ui->introPanel = IntroPanel::Create(c, kit);
    ui->loadingPanel = Panels::LoadingPanel::Create(c, kit);
    // Created after the other panels, so that the cover lies over them.
    ui->fadePanel = BuildFadePanel(c);

    auto* manager = canvas->gameObject()->AddComponent<UIManager>();
    manager->gameManager = gameManager;
    manager->introPanel = ui->introPanel;
    manager->loadingPanel = ui->loadingPanel;
    manager->menuPanel = ui->menuPanel;
    manager->gameplayPanel = ui->gameplayPanel;
    manager->finishSuccessPanel = ui->finishSuccessPanel;
    manager->finishFailPanel = ui->finishFailPanel;
    manager->noConnectionPanel = ui->noConnectionPanel;
    manager->arcadeIdlePanel = ui->arcadeIdlePanel;
    manager->fadePanel = ui->fadePanel;
    ui->uiManager = manager;

    // The cover hides the level being rebuilt when the player leaves a level or the factory.
    if (gameManager)
        gameManager->fadeTransitionList = {
            {GameState::Loading, GameState::Menu},    {GameState::FinishSuccess, GameState::Menu},
            {GameState::FinishFail, GameState::Menu}, {GameState::ArcadeIdle, GameState::Menu},
            {GameState::Chest, GameState::Menu},
        };
    // No component of the batch wakes before this, so the manager's fields and the fade list have
    // to be filled in above.
    world->EndBatch();
    return ui;
}

void GameUI::Awake() {
    _wheelPad =
        FortuneWheelActivateArea::OnFortuneWheelActivated.Subscribe([this](FortuneWheelActivateArea* pad) {
            if (fortuneWheelPanel) fortuneWheelPanel->OpenFromPad(pad->collectPoint, pad->clock);
        });
}

void GameUI::OnDestroy() {
    // The event is static and outlives this canvas, and its callback holds this; left subscribed,
    // a later pad would call into a destroyed object.
    FortuneWheelActivateArea::OnFortuneWheelActivated.Unsubscribe(_wheelPad);
}

} // namespace Game::UI

/*
 * Builds the won-level screen, pays the gems for the battle and may ask for an interstitial.
 * OnBattleFinished delivers the lanes won and the level played, which are kept until OnShowPanel
 * uses them, so the event has to come before the panel is shown. The payment is made in full at
 * once and the rising number is only display. OnHidePanel stops the count and clears both values
 * for the next win. The monster bar is only built here; ShowUnlocksOf hands its widgets to the
 * unlocker.
 */
#include "ui/panels/FinishSuccessPanel.h"

#include <array>
#include <charconv>

#include "game/battle/FinishController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/progression/MonsterUnlocker.h"
#include "persistence/LevelSaveData.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

namespace {
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
// A missing link on the way to the level data, or a level controller of another type, counts as
// not a tutorial, so it does not hold back the interstitial.
bool PlayedTutorialLevel() {
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    return levels && levels->activeLevelData && levels->activeLevelData->isTutorial;
}
} // namespace

FinishSuccessPanel* FinishSuccessPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("FinishSuccessPanel", canvas);
    UIKit::Fill(root, Color(0.05f, 0.1f, 0.25f, 0.35f), 0.0f, true);
    engine::Transform* r = root->transform();

    // Three stars over the ribbon, the middle one higher and bigger.
    const float xs[3] = {-230, 0, 230}, ys[3] = {-300, -250, -300}, sizes[3] = {190, 250, 190};
    for (int i = 0; i < 3; ++i)
        kit.IconImage(r, Icon::Star, {0.5f, 1.0f}, {xs[i], ys[i]}, {sizes[i], sizes[i]}, Palette::Gold);
    engine::RectTransform* ribbon = UIKit::Box("Ribbon", r, {0.5f, 1.0f}, {0, -520}, {940, 200});
    UIKit::Fill(ribbon, Palette::Green, 60.0f);
    UIKit::Title(ribbon->transform(), "LEVEL COMPLETE!", 92.0f, Color::white(), Color(0.1f, 0.4f, 0.15f, 1));

    engine::RectTransform* row = UIKit::Box("GemReward", r, {0.5f, 0.5f}, {0, 60}, {560, 190});
    UIKit::Fill(row, Color(1, 1, 1, 0.94f), 95.0f);
    kit.IconImage(row->transform(), Icon::Gem, {0.0f, 0.5f}, {110, 0}, {150, 150}, Palette::Gem);
    engine::RectTransform* amount = UIKit::Box("Amount", row->transform(), {0.5f, 0.5f}, {70, 0}, {360, 160});
    engine::Text* gemText = UIKit::Title(amount->transform(), "+", 110.0f, Palette::Gold, Palette::Ink);

    // The bar toward the next monster kind (driven by the unlocker that GameUI wires to it).
    engine::RectTransform* unlock = UIKit::Box("MonsterUnlock", r, {0.5f, 0.5f}, {0, -190}, {820, 210});
    auto* unlockGroup = unlock->gameObject()->AddComponent<engine::CanvasGroup>();
    // The group is present even while invisible, so it must not catch touches.
    unlockGroup->SetBlocksRaycasts(false);
    unlockGroup->SetAlpha(0.0f);
    UIKit::Fill(unlock, Color(1, 1, 1, 0.94f), 50.0f);
    engine::RectTransform* disc =
        UIKit::Box("Monster", unlock->transform(), {0.0f, 0.5f}, {110, 0}, {170, 170});
    UIKit::Fill(disc, Palette::Purple, 40.0f);
    // The next kind's portrait, untinted; the monster icon until the unlocker sets one.
    engine::Image* fillImage =
        kit.IconImage(disc->transform(), Icon::Monster, {0.5f, 0.5f}, {0, 0}, {150, 150});
    engine::RectTransform* caption =
        UIKit::Box("Caption", unlock->transform(), {0.0f, 1.0f}, {515, -55}, {530, 60});
    UIKit::Label(caption->transform(), "NEW MONSTER", 44.0f, Palette::SoftInk, engine::TextAnchor::MiddleLeft)
        ->SetBold(true);
    engine::RectTransform* bar = UIKit::Box("Bar", unlock->transform(), {0.0f, 0.0f}, {515, 70}, {530, 64});
    UIKit::Fill(bar, Color(0.82f, 0.85f, 0.93f, 1.0f), 32.0f);
    // Inset by 6 on each side, the 64 high bar leaves 52 for the fill, whose corner radius of 26
    // is half of that, giving it round ends like the bar's own.
    engine::RectTransform* fillArea = UIKit::Stretch("Fill Area", bar->transform(), {6, 6}, {-6, -6});
    engine::RectTransform* fill = UIKit::Stretch("Fill", fillArea->transform());
    UIKit::Fill(fill, Palette::Purple, 26.0f);
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    slider->SetRange(0.0f, 1.0f);
    slider->SetFillRect(fill);
    // The slider is display only: players cannot drag it, and without a transition the
    // non-interactable state does not change its look.
    slider->SetInteractable(false);
    slider->transition = engine::Selectable::Transition::None;
    engine::RectTransform* percent = UIKit::Stretch("Percent", bar->transform());
    engine::Text* percentText = UIKit::Title(percent->transform(), "0%", 44.0f);

    UIKit::ButtonParts next = kit.MakeButton(r, "Next", "NEXT", {0.5f, 0.0f}, {0, 430}, {600, 170},
                                             Palette::Green, Icon::Play, 80.0f);

    auto* panel = root->gameObject()->AddComponent<FinishSuccessPanel>();
    panel->passButton = next.button;
    panel->gemEarnedText = gemText;
    panel->gemRow = row->gameObject();
    panel->unlockGroup = unlockGroup;
    panel->unlockSlider = slider;
    panel->unlockPercentText = percentText;
    panel->unlockFillImage = fillImage;
    next.button->onClick.Subscribe([panel] { panel->Pass(); });
    return panel;
}

// Needs the widget fields that Create fills in. A null unlocker is ignored.
void FinishSuccessPanel::ShowUnlocksOf(MonsterUnlocker* unlocker) {
    if (!unlocker) return;
    unlocker->canvasGroup = unlockGroup;
    unlocker->slider = unlockSlider;
    unlocker->percentText = unlockPercentText;
    unlocker->fillImage = unlockFillImage;
}

void FinishSuccessPanel::Awake() {
    // The handler captures nothing because the flag it sets belongs to the class, not to one
    // panel. It ignores the event's argument, so the configured value is copied whichever way the
    // fetch ended.
    _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe(
        [](bool) { OnFinishStartInter = RemoteConfigValues::isShowInterOnFinish; });
    _battleToken = FinishController::OnBattleFinished.Subscribe([this](int lanes) {
        _lanesWon = lanes;
        _levelPlayed = Save::LevelSaveData::GetLevel(); // reported before the level number advances
    });
}

// Both events are static and outlive the panel, and the battle handler holds a plain this pointer.
void FinishSuccessPanel::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
    FinishController::OnBattleFinished.Unsubscribe(_battleToken);
}

// OnReturnMenu is raised after the manager has been told to return, and also when there is no
// manager.
void FinishSuccessPanel::Pass() {
    if (GameManager::Instance) GameManager::Instance->ReturnMenu();
    OnReturnMenu.Raise();
}

void FinishSuccessPanel::SetGemText(int value) {
    // The count can report the same whole number several times in a row; skipping repeats saves
    // setting the text again.
    if (!gemEarnedText || value == _shownValue) return;
    _shownValue = value;
    // The sign takes the first character and the digits follow, so 42 gives "+42", three
    // characters long. The largest int has ten digits, so 16 characters are enough.
    std::array<char, 16> buf{'+'};
    auto end = std::to_chars(buf.data() + 1, buf.data() + buf.size(), value).ptr;
    gemEarnedText->SetText(std::string_view(buf.data(), static_cast<size_t>(end - buf.data())));
}

void FinishSuccessPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
    if (gemRow) gemRow->SetActive(false);
    // With no lanes won, or no battle reported, nothing is paid and the gem row stays hidden.
    _gemsPaid = 0;
    if (_lanesWon > 0) {
        // Three lanes at 5 gems each, for example, pay 15. The gems are added before the count
        // starts, so leaving the screen early costs the player nothing.
        _gemsPaid = _lanesWon * RemoteConfigValues::gemsEarnedPerLanesWon;
        if (GameplayController* hub = Hub(); hub && hub->gemCurrencyController)
            hub->gemCurrencyController->AddGem(_gemsPaid);
        if (gemRow) gemRow->SetActive(true);
        if (gemEarnedText) gemEarnedText->SetText("+");
        // No count reaches -1, so the first value of the new count is written even if it equals
        // the last one shown.
        _shownValue = -1;
        // The target lets OnHidePanel stop the count by killing the tweens of this panel.
        engine::Tweens::Value(0, _gemsPaid, kCountSeconds, [this](int v) { SetGemText(v); }).SetTarget(this);
    }
    RequestInterstitial();
}

void FinishSuccessPanel::RequestInterstitial() {
    if (!OnFinishStartInter || PlayedTutorialLevel()) return;
    // A review prompt would be under way here; the game has none, so nothing holds the interstitial back.
    const int played = _levelPlayed > 0 ? _levelPlayed : Save::LevelSaveData::GetLevel() - 1;
    // The threshold level itself is still free of ads: with a setting of 3, winning level 3 shows
    // none and winning level 4 asks for one.
    if (RemoteConfigValues::showSuccessInterAfterLevel >= played) return;
    if (GameplayController* hub = Hub(); hub && hub->zeltoSDKManager) hub->zeltoSDKManager->ShowInterAd();
}

void FinishSuccessPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // Stops a count still running, so it cannot go on writing numbers into the hidden panel or
    // over the next win's count.
    engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
    // Cleared so that showing the panel again without a new battle report cannot pay for the same
    // lanes twice.
    _lanesWon = 0;
    _levelPlayed = 0;
}

} // namespace Game::UI::Panels

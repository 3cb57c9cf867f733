/*
 * Builds the menu's widgets in code and keeps them current. Create assembles the level badge, the
 * boss strip, the gear and the feature column, attaches the panel component and hands it the
 * pointers that the other methods read. Showing the panel reads the saved level again for the
 * number and the button visibility, updates the strip and restarts the advert timer, after which
 * Update renews the native advert at an interval. The feature buttons look up their callbacks when
 * tapped, so these can be assigned after Create returns.
 */
#include "ui/panels/MenuPanel.h"

#include "game/battle/BossUI.h"
#include "game/battle/BossUIItem.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"
#include "ui/panels/SettingsPanel.h"

namespace Game::UI::Panels {

using engine::Color;

namespace {
// Walks from the game manager to the gameplay controller on each call instead of caching. The
// result is null when a link of that chain is not set, so callers test it first.
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
// Accepts null because Create leaves the skin, card frame and badge buttons unset.
void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
} // namespace

// The settings panel may be null: it is only stored here, and the methods that use it check it.
// The kit is needed only during this call, since the click handlers capture the panel alone.
MenuPanel* MenuPanel::Create(engine::Transform* canvas, UIKit& kit, SettingsPanel* settings) {
    engine::RectTransform* root = UIKit::Stretch("MenuPanel", canvas);
    engine::Transform* r = root->transform();

    // The level badge at the top centre.
    engine::RectTransform* badge = UIKit::Box("LevelBadge", r, {0.5f, 1.0f}, {0, -150}, {420, 150});
    UIKit::Fill(badge, Color(1, 1, 1, 0.92f), 75.0f);
    engine::RectTransform* caption =
        UIKit::Box("Caption", badge->transform(), {0.5f, 0.5f}, {-70, 0}, {220, 110});
    UIKit::Label(caption->transform(), "LEVEL", 60.0f, Palette::SoftInk)->SetBold(true);
    engine::RectTransform* number =
        UIKit::Box("Number", badge->transform(), {0.5f, 0.5f}, {110, 0}, {150, 110});
    engine::Text* levelText = UIKit::Title(number->transform(), "1", 84.0f, Palette::Gold, Palette::Ink);

    // The strip of levels up to the next boss, under the level badge.
    engine::RectTransform* strip = UIKit::Box("BossStrip", r, {0.5f, 1.0f}, {0, -320}, {800, 130});
    auto* bossUI = strip->gameObject()->AddComponent<BossUI>();
    constexpr int kNodes = 5;
    for (int i = 0; i < kNodes; ++i) {
        // Centres the five nodes on the strip: i = 0 to 4 gives x = -320, -160, 0, 160 and 320.
        // The outer nodes end at 380 either way, inside the strip's half width of 400.
        const float x = (static_cast<float>(i) - 2.0f) * 160.0f;
        engine::RectTransform* node =
            UIKit::Box("Node", strip->transform(), {0.5f, 0.5f}, {x, 0}, {120, 120});
        // A link belongs to the node on its right and sits 80 to the left, half the 160 step,
        // which is midway between two nodes. The first node has no left neighbour and so no link.
        if (i > 0) {
            engine::RectTransform* link =
                UIKit::Box("Link", node->transform(), {0.5f, 0.5f}, {-80, 0}, {60, 14});
            UIKit::Fill(link, Color(1, 1, 1, 0.85f), 7.0f);
        }
        auto* item = node->gameObject()->AddComponent<BossUIItem>();
        // The sizes step down from shine (150) to pin (132) to disc (110), so each larger shape
        // leaves a rim around the next, 9 and 11 wide. The last Fill argument is half the size
        // each time; change the two together.
        engine::RectTransform* shine =
            UIKit::Box("Shine", node->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
        item->shine = UIKit::Fill(shine, Color(1.0f, 0.9f, 0.4f, 0.55f), 75.0f);
        engine::RectTransform* pin = UIKit::Box("Pin", node->transform(), {0.5f, 0.5f}, {0, 0}, {132, 132});
        item->pin = UIKit::Fill(pin, Palette::Gold, 66.0f);
        engine::RectTransform* disc = UIKit::Box("Disc", node->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
        UIKit::Fill(disc, Color(1, 1, 1, 0.95f), 55.0f);
        engine::RectTransform* number = UIKit::Stretch("Level", disc->transform());
        item->levelText = UIKit::Label(number->transform(), "", 50.0f, Palette::Ink);
        item->levelText->SetBold(true);
        engine::RectTransform* icon = UIKit::Stretch("Boss", disc->transform(), {6, 6}, {-6, -6});
        item->icon = UIKit::Fill(icon, Palette::Red, 50.0f);
        kit.IconImage(icon->transform(), Icon::Monster, {0.5f, 0.5f}, {0, 6}, {70, 70});
        engine::RectTransform* bossText =
            UIKit::Box("BossText", node->transform(), {0.5f, 0.0f}, {0, -10}, {140, 44});
        UIKit::Fill(bossText, Palette::Red, 22.0f);
        UIKit::Title(bossText->transform(), "BOSS", 32.0f, Color::white(), Color(0.4f, 0.05f, 0.05f, 1));
        // Keeps the whole label object, so the red plate and the word on it are switched together.
        item->bossText = bossText->gameObject();
        item->diamondIcon =
            kit.IconImage(disc->transform(), Icon::Gem, {0.5f, 0.5f}, {0, 0}, {80, 80}, Palette::Gem);
        // Appended from left to right, so the list order matches the order on screen.
        bossUI->bossUIItems.push_back(item);
    }

    UIKit::ButtonParts gear =
        kit.MakeButton(r, "Settings", "", {1.0f, 1.0f}, {-110, -150}, {140, 140}, Palette::Blue, Icon::Gear);

    // Feature buttons: square icon buttons with a caption, stacked on the left.
    engine::RectTransform* column = engine::RectTransform::Create("Features", r);
    column->SetRect({0, 1}, {0, 1}, {130, -560}, {200, 700});
    column->SetPivot({0.5f, 1.0f});
    auto* layout = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(80);
    // The buttons keep their own 170 by 170 size; the group only positions them. The spacing of 80
    // leaves room for the captions, which hang over the bottom edge of each button.
    layout->SetChildForceExpand(false, false);
    layout->SetChildControlSize(false, false);
    // Passes a zero position because the layout group places the buttons. It captures by
    // reference, so it must not outlive this call.
    auto feature = [&](const char* name, const char* label, Icon icon, Color color) {
        UIKit::ButtonParts b =
            kit.MakeButton(column->transform(), name, "", {0.5f, 0.5f}, {0, 0}, {170, 170}, color, icon);
        engine::RectTransform* cap =
            UIKit::Box("Caption", b.rect->transform(), {0.5f, 0.0f}, {0, -10}, {220, 60});
        UIKit::Title(cap->transform(), label, 40.0f);
        return b;
    };
    UIKit::ButtonParts monsters = feature("Monsters", "Monsters", Icon::Monster, Palette::Purple);
    UIKit::ButtonParts missions = feature("Missions", "Missions", Icon::Missions, Palette::Orange);

    auto* panel = root->gameObject()->AddComponent<MenuPanel>();
    panel->settingsButton = gear.button;
    panel->bossUI = bossUI;
    panel->levelText = levelText;
    panel->settingsPanel = settings;
    panel->featureColumn = column->transform();
    // Stores the button's root object: switching it off takes the caption along, and for the
    // missions button the red dot too.
    panel->monsterButton = monsters.rect->gameObject();
    panel->missionsButton = missions.rect->gameObject();
    // The red dot that says a mission or a reward can be claimed.
    engine::RectTransform* dot =
        UIKit::Box("Indicator", missions.rect->transform(), {1, 1}, {-12, -12}, {56, 56});
    UIKit::Fill(dot, Palette::Red, 28.0f);
    UIKit::Title(dot->transform(), "!", 44.0f, Color::white(), Color(0.45f, 0.05f, 0.05f, 1));
    panel->missionsIndicator = dot->gameObject();
    // An empty std::function throws when called, hence the test; a tap does nothing until a
    // callback is assigned.
    monsters.button->onClick.Subscribe([panel] {
        if (panel->onOpenMonsterList) panel->onOpenMonsterList();
    });
    missions.button->onClick.Subscribe([panel] {
        if (panel->onOpenMissions) panel->onOpenMissions();
    });
    gear.button->onClick.Subscribe([panel] { panel->ShowSettingsPanel(); });
    return panel;
}

// Works as a toggle for the gear button: one tap opens the card, the next closes it. The advert
// calls follow the same two states, and without an ads manager the card still opens and closes.
void MenuPanel::ShowSettingsPanel() {
    if (!settingsPanel) return;
    ZeltoSDKManager* ads = Ads();
    if (settingsPanel->IsShown()) {
        settingsPanel->HidePanel();
        if (ads) ads->HideBigNativeShowBanner();
    } else {
        settingsPanel->ShowPanel();
        if (ads) {
            ads->ShowInterAd();
            ads->ShowBigNative();
        }
    }
}

// The configured thresholds are inclusive: with an unlock level of 5, the button is hidden at
// level 4 and shown at level 5. Nothing here watches the level, so a change while the menu stays
// open needs another call.
void MenuPanel::CheckButtons() {
    const int level = Save::LevelSaveData::GetLevel();
    SetShown(monsterButton, level >= RemoteConfigValues::monsterButtonUnlockLevel);
    SetShown(skinButton, level >= RemoteConfigValues::skinButtonUnlockLevel);
    SetShown(cardFrameButton, level >= RemoteConfigValues::cardFrameButtonUnlockLevel);
    // Uses a fixed, exclusive bound: level 7 still hides the button, level 8 is the first to show
    // it.
    SetShown(badgeButton, level > 7);
    SetShown(missionsButton, level >= RemoteConfigValues::missionsButtonUnlockLevel);
    // Without a callback the dot keeps whatever state it has.
    if (missionsIndicator && showIndicator) missionsIndicator->SetActive(showIndicator());
}

void MenuPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (levelText) levelText->SetText(std::to_string(Save::LevelSaveData::GetLevel()));
    CheckButtons();
    if (bossUI) bossUI->UpdateState();
    gameObject()->SetActive(true);
    // Requests the advert at once and zeroes the timer, so the next renewal comes a full interval
    // after opening, whatever time was left from the previous visit.
    RefreshNativeLucency();
    _timer = 0.0f;
}

void MenuPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // The settings card is a panel of its own, handed to Create, so it is closed explicitly
    // instead of relying on the menu object being switched off.
    if (settingsPanel && settingsPanel->IsShown()) settingsPanel->HidePanel();
    gameObject()->SetActive(false);
}

void MenuPanel::Update() {
    _timer += engine::Time::deltaTime();
    // The timer returns to zero instead of keeping the excess: a frame that brings it to 30.02
    // triggers the refresh and drops the 0.02. Refreshes therefore lie slightly more than 30 s
    // apart.
    if (_timer > kNativeRefreshSeconds) {
        RefreshNativeLucency();
        _timer = 0.0f;
    }
}

void MenuPanel::RefreshNativeLucency() {
    // The menu talks to the SDK bridge directly, without the facade's channel test.
    if (ZeltoSDKManager* ads = Ads()) {
        // Hiding comes first to clear the previous advert; in the opposite order the hide would
        // follow the new request.
        ads->bridge().HideNativeLucency();
        ads->bridge().ShowNativeLucency(kNativeX, kNativeY, {});
    }
}

} // namespace Game::UI::Panels

/*
 * Builds the overlay of a run and reacts to events from the rest of the game. A finished road
 * brings up the versus banner and, on a tutorial level, a delayed hint that a touch dismisses; the
 * battle status shows or hides the fight buttons. Either button ends in OnFightStarted, at once
 * for the plain fight, or after a rewarded video, an upgrade and a short delay. The panel caches
 * no level: the helpers walk from GameManager to the active one on each use and give null when a
 * link is missing. Awake subscribes and OnDestroy undoes it.
 */
#include "ui/panels/GameplayPanel.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/runner/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;
using engine::Tweens;

namespace {
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
// The cast gives null both for a missing controller and for one of another type, so callers need a
// single check.
LevelController* Levels() {
    GameplayController* hub = Hub();
    return hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
}
ZeltoSDKManager* Ads() {
    GameplayController* hub = Hub();
    return hub ? hub->zeltoSDKManager : nullptr;
}

// A round portrait with a coloured rim for the versus banner.
engine::Image* Portrait(engine::Transform* parent, UIKit& kit, float x, Color rim, Icon icon) {
    engine::RectTransform* disc = UIKit::Box("Portrait", parent, {0.5f, 0.5f}, {x, 0}, {230, 230});
    // Half of 230 makes the disc round. The inner box loses 12 on each side, which leaves 206 and
    // the radius of 103 used below.
    UIKit::Fill(disc, rim, 115.0f);
    engine::RectTransform* inner = UIKit::Stretch("Inner", disc->transform(), {12, 12}, {-12, -12});
    UIKit::Fill(inner, Color(1, 1, 1, 0.95f), 103.0f);
    // Returns the icon, not the disc, so the caller can swap the picture inside the rim;
    // ShowVSImage does this for the boss.
    return kit.IconImage(inner->transform(), icon, {0.5f, 0.5f}, {0, 0}, {160, 160}, rim);
}
} // namespace

GameplayPanel* GameplayPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("GameplayPanel", canvas);
    engine::Transform* r = root->transform();

    // The versus banner: the player's crowd against the arena's boss.
    engine::RectTransform* vs = UIKit::Box("VSImage", r, {0.5f, 1.0f}, {0, -330}, {820, 260});
    auto* vsGroup = vs->gameObject()->AddComponent<engine::CanvasGroup>();
    // The banner is only for looking at, so touches pass through it.
    vsGroup->SetBlocksRaycasts(false);
    Portrait(vs->transform(), kit, -270, Palette::Blue, Icon::Monster);
    engine::Image* enemy = Portrait(vs->transform(), kit, 270, Palette::Red, Icon::Monster);
    engine::RectTransform* vsText = UIKit::Box("VS", vs->transform(), {0.5f, 0.5f}, {0, 0}, {260, 200});
    UIKit::Title(vsText->transform(), "VS", 150.0f, Palette::Gold, Color(0.45f, 0.08f, 0.08f, 1));

    // The tip under the hand of cards (the lanes and their powers stay in view), and the
    // hand that shows where cards go.
    engine::RectTransform* tip = UIKit::Box("TutorialTip", r, {0.5f, 0.0f}, {0, 245}, {900, 130});
    UIKit::Fill(tip, Color(0.1f, 0.12f, 0.3f, 0.75f), 65.0f);
    engine::Text* tipText =
        UIKit::Title(tip->transform(), "", 64.0f, Color::white(), Color(0.1f, 0.12f, 0.3f, 1));
    engine::RectTransform* hint = UIKit::Box("CardPlacementTutorial", r, {0.5f, 0.0f}, {0, 420}, {200, 200});
    // The hand is a child of the hint object, so showing or hiding the hint takes the hand along
    // without touching its endless tween.
    engine::Image* hand = kit.IconImage(hint->transform(), Icon::Hand, {0.5f, 0.5f}, {0, 0}, {190, 190});
    // The hand slides from the cards up to the lanes and back, on real time.
    Tweens::LocalMoveYTo(hand->transform(), 420.0f, 0.9f)
        .SetRelative()
        .SetLoops(-1, engine::LoopType::Restart)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true);

    // The fight buttons above the hand: the rewarded upgrade on the left, the plain fight on the right.
    UIKit::ButtonParts upgrade = kit.MakeButton(r, "UpgradeAndFight", "UPGRADE", {0.5f, 0.0f}, {-240, 780},
                                                {440, 150}, Palette::Purple, Icon::Video, 60.0f);
    UIKit::ButtonParts fight = kit.MakeButton(r, "FightButton", "FIGHT!", {0.5f, 0.0f}, {240, 780},
                                              {440, 150}, Palette::Red, Icon::Swords, 72.0f);

    auto* panel = root->gameObject()->AddComponent<GameplayPanel>();
    panel->VSImage = vs->gameObject();
    panel->VSGroup = vsGroup;
    panel->VSEnemyImage = enemy;
    panel->fightButton = fight.button;
    panel->upgradeAndFightButton = upgrade.button;
    panel->tutorialTip = tip->gameObject();
    panel->tutorialTipText = tipText;
    panel->cardPlacementTutorial = hint->gameObject();
    fight.button->onClick.Subscribe([panel] { panel->StartFight(); });
    upgrade.button->onClick.Subscribe([panel] { panel->UpgradeAndFight(); });
    // Only the parts start hidden; the root stays active here. Each part is then switched on by
    // its own event.
    for (engine::GameObject* go : {vs->gameObject(), tip->gameObject(), hint->gameObject(),
                                   fight.rect->gameObject(), upgrade.rect->gameObject()})
        go->SetActive(false);
    return panel;
}

void GameplayPanel::Awake() {
    // Subscribed at creation, so a level loaded or a road ended before the first run still reaches it.
    _roadToken = PlayerController::OnRoadFinished.Subscribe([this] {
        ShowVSImage();
        ShowCardPlacementTutorial();
    });
    _statusToken =
        FinishController::OnBattleStatusChanged.Subscribe([this](bool ready) { SetFightButton(ready); });
    // Unlike the two static events above, this one belongs to a LevelController instance. The
    // instance is remembered so that OnDestroy can unsubscribe from that same object; if there is
    // none yet, no subscription is made and the reference stays empty.
    if (LevelController* levels = Levels()) {
        _levelSource = engine::Ref<engine::Component>(levels);
        _loadedToken = levels->OnLevelLoaded.Subscribe([this](int) { HideVSImage(); });
    }
}

void GameplayPanel::OnDestroy() {
    PlayerController::OnRoadFinished.Unsubscribe(_roadToken);
    FinishController::OnBattleStatusChanged.Unsubscribe(_statusToken);
    // Goes through the remembered reference rather than Levels(), which may by now find another
    // controller or none. The cast yields null if the source is gone or was never set, and the
    // step is skipped.
    if (auto* levels = dynamic_cast<LevelController*>(_levelSource.Get()))
        levels->OnLevelLoaded.Unsubscribe(_loadedToken);
}

void GameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
}

void GameplayPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // The buttons keep their own active flags, so without this they would reappear with the panel
    // the next time it is shown.
    HideFightButtons();
    gameObject()->SetActive(false);
}

// Null when there is no level controller or no active level, or when the level has no finish;
// callers test the result.
FinishController* GameplayPanel::ActiveFinish() const {
    LevelController* levels = Levels();
    return levels && levels->activeLevel ? levels->activeLevel->finishController : nullptr;
}

void GameplayPanel::ShowVSImage() {
    if (!VSImage) return;
    // The portrait changes only if the finish, the image and a boss sprite are all there;
    // otherwise the picture already in place stays.
    if (FinishController* finish = ActiveFinish(); finish && VSEnemyImage)
        if (auto sprite = finish->GetCurrentArenaBossSprite()) VSEnemyImage->SetSprite(sprite);
    VSImage->SetActive(true);
    if (VSGroup) {
        // Reset on each showing, because the tween starts from the current alpha: after an earlier
        // fade that is already 1 and nothing would be seen to fade in.
        VSGroup->SetAlpha(0.0f);
        engine::CanvasGroup* g = VSGroup;
        Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, 1.0f, kVersusFadeSeconds)
            .SetTarget(g);
    }
}

void GameplayPanel::HideVSImage() {
    if (VSImage) VSImage->SetActive(false);
}

void GameplayPanel::ShowCardPlacementTutorial() {
    LevelController* levels = Levels();
    // Levels not marked as tutorials stop here, so _isTutorialActive stays false and Update
    // ignores their touches.
    if (!levels || !levels->activeLevelData || !levels->activeLevelData->isTutorial) return;
    // The panel may be destroyed during the 2.5 second delay, so the callback goes through a
    // reference it can test instead of a raw this.
    engine::Ref<GameplayPanel> self(this);
    Tweens::DelayedCall(kPlacementHintDelay, [self] {
        GameplayPanel* p = self.Get();
        if (!p) return;
        if (p->cardPlacementTutorial) p->cardPlacementTutorial->SetActive(true);
        // Set only once the hint is visible. Touches made during the delay therefore don't dismiss
        // it in advance.
        p->_isTutorialActive = true;
        if (p->tutorialTipText) p->tutorialTipText->SetText(kPlacementTip);
        if (p->tutorialTip) p->tutorialTip->SetActive(true);
    }).SetTarget(this);
}

void GameplayPanel::Update() {
    if (!_isTutorialActive) return;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        // A new touch dismisses the hint at once, and so does a finger already down that moves
        // sideways by more than 15 pixels in one frame, either way: -16 does, 10 does not.
        // Movement isn't summed over frames, so a slow drag leaves the hint up.
        if (t.phase == engine::TouchPhase::Began || std::fabs(t.deltaPosition.x) > kSkipMovePixels) {
            SkipTutorial();
            return;
        }
    }
}

void GameplayPanel::SkipTutorial() {
    if (cardPlacementTutorial) cardPlacementTutorial->SetActive(false);
    if (tutorialTipText) Tweens::Kill(tutorialTipText->transform());
    if (tutorialTip) tutorialTip->SetActive(false);
    _isTutorialActive = false;
}

// Driven by the battle status. Becoming ready first asks for an interstitial, then shows the fight
// button; the upgrade button joins it only if a rewarded video is available at that moment. Not
// ready hides both.
void GameplayPanel::SetFightButton(bool isReady) {
    ZeltoSDKManager* ads = Ads();
    if (isReady && ads) ads->ShowInterAd();
    if (fightButton) fightButton->gameObject()->SetActive(isReady);
    if (upgradeAndFightButton)
        upgradeAndFightButton->gameObject()->SetActive(isReady && ads && ads->HasRewarded());
}

void GameplayPanel::HideFightButtons() {
    if (fightButton) fightButton->gameObject()->SetActive(false);
    if (upgradeAndFightButton) upgradeAndFightButton->gameObject()->SetActive(false);
}

void GameplayPanel::StartFight() {
    // Hidden before the event goes out, so the buttons are already gone while its listeners run
    // and can't be pressed again.
    HideFightButtons();
    OnFightStarted.Raise();
}

void GameplayPanel::UpgradeAndFight() {
    ZeltoSDKManager* ads = Ads();
    if (!ads) return;
    engine::Ref<GameplayPanel> self(this);
    // The buttons are hidden inside the middle callback, not at the press, so both choices stay on
    // screen until it runs.
    ads->ShowRewarded(
        nullptr,
        [self] {
            GameplayPanel* p = self.Get();
            if (!p) return;
            p->HideFightButtons();
            // The finish is looked up when the callback runs, not at the press, so the upgrade
            // goes to the level active by then. It comes before the delayed start, so the battle
            // begins with upgraded monsters.
            if (FinishController* finish = p->ActiveFinish()) finish->UpgradePlayerMonsters();
            // This callback captures nothing and has no target set, so the fight start doesn't
            // depend on the panel still existing 0.6 seconds later.
            Tweens::DelayedCall(kUpgradeFightDelay, [] { OnFightStarted.Raise(); });
        },
        nullptr);
}

} // namespace Game::UI::Panels

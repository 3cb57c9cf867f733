/*
 * Builds the missions screen and copies the controller's state into a fixed set of widgets. Create
 * lays out five reward slots and five mission rows and wires their buttons by index; a claim tap
 * only calls the controller and touches no widget. Awake subscribes Refresh to the controller's
 * update event and to the mission data event, and OnDestroy removes both subscriptions. Refresh
 * alone decides which rows, slots and buttons are visible, so a new display state belongs there.
 */
#include "ui/panels/MissionsPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionsController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

namespace {
// Height and gap together give the 224 step from one mission row to the next.
constexpr float kRowHeight = 200.0f;
constexpr float kRowGap = 24.0f;

// Looked up at each use and not stored; null when the manager, its controller or the ads manager
// is not set.
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}

// Skips the call when the object already has the wanted state, since Refresh repeats the same
// values on each event. It compares the object's own flag, so it also works while a parent is
// switched off.
void SetShown(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// Switches the whole object that the component sits on, children included, not just the component.
void SetShown(engine::Component* c, bool on) {
    if (c) SetShown(c->gameObject(), on);
}
} // namespace

// The controller may be null: the claim buttons then do nothing, and Refresh shows the completed
// message in place of the content.
MissionsPanel* MissionsPanel::Create(engine::Transform* canvas, UIKit& kit, MissionsController* missions) {
    engine::RectTransform* root = UIKit::Stretch("MissionsPanel", canvas);
    UIKit::Fill(root, Palette::Dim, 0.0f, true);
    engine::RectTransform* card = UIKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 30},
                                             {1000, 1640}); // clear of the advertising strip
    kit.CardPanel(card);
    engine::Transform* c = card->transform();
    engine::RectTransform* ribbon = UIKit::Box("Ribbon", c, {0.5f, 1.0f}, {0, 0}, {620, 140});
    UIKit::Fill(ribbon, Palette::Orange, 40.0f);
    UIKit::Title(ribbon->transform(), "MISSIONS", 76.0f, Color::white(), Color(0.55f, 0.28f, 0.05f, 1));
    UIKit::ButtonParts close =
        kit.MakeButton(c, "Close", "", {1.0f, 1.0f}, {-30, -30}, {120, 120}, Palette::Red, Icon::Close);

    auto* panel = root->gameObject()->AddComponent<MissionsPanel>();
    panel->missionsController = missions;
    panel->turnOffButton = close.button;
    panel->gemSprite = kit.IconSprite(Icon::Gem);
    panel->skinSprite = kit.IconSprite(Icon::Monster);

    engine::RectTransform* contentRect = UIKit::Stretch("Content", c, {30, 30}, {-30, -110});
    // The reward track and the mission rows hang under this one object, so Refresh can swap them
    // as a block for the completed message, which is a child of the card instead.
    panel->content = contentRect->gameObject();
    engine::Transform* body = contentRect->transform();

    // The reward track: five slots along the top.
    engine::RectTransform* track = UIKit::Box("Rewards", body, {0.5f, 1.0f}, {0, -130}, {920, 230});
    UIKit::Fill(track, Color(1.0f, 0.95f, 0.82f, 1.0f), 40.0f);
    for (int i = 0; i < 5; ++i) {
        MissionRewardItem& slot = panel->rewardItems[static_cast<size_t>(i)];
        // Gives x = -356, -178, 0, 178 and 356. The 160 wide boxes leave gaps of 18 and end at
        // 436, inside the track's half width of 460.
        float x = (static_cast<float>(i) - 2.0f) * 178.0f;
        engine::RectTransform* box =
            UIKit::Box("Reward", track->transform(), {0.5f, 0.5f}, {x, 10}, {160, 190});
        UIKit::Fill(box, Color::white(), 30.0f);
        slot.iconImage =
            kit.IconImage(box->transform(), Icon::Gem, {0.5f, 1.0f}, {0, -60}, {90, 90}, Palette::Gem);
        engine::RectTransform* amount =
            UIKit::Box("Amount", box->transform(), {0.5f, 0.0f}, {0, 55}, {150, 60});
        slot.amountText = UIKit::Title(amount->transform(), "", 44.0f, Palette::Gold, Palette::Ink);
        UIKit::ButtonParts claim = kit.MakeButton(box->transform(), "Claim", "CLAIM", {0.5f, 0.0f}, {0, -5},
                                                  {150, 64}, Palette::Green, Icon::Count, 36.0f);
        slot.claimButton = claim.button;
        engine::RectTransform* done = UIKit::Stretch("Claimed", box->transform());
        UIKit::Fill(done, Color(0.2f, 0.6f, 0.3f, 0.55f), 30.0f);
        kit.IconImage(done->transform(), Icon::Check, {0.5f, 0.5f}, {0, 0}, {110, 110});
        slot.claimedImage = done->gameObject();
        // The index is copied into the handler, so each button keeps its own after the loop ends.
        // It is the same index that Refresh passes to RewardAt, and the two must stay in step.
        claim.button->onClick.Subscribe([panel, i] {
            if (panel->missionsController) panel->missionsController->ClaimReward(i);
        });
    }

    // The five missions.
    for (int i = 0; i < 5; ++i) {
        MissionItem& row = panel->missionItems[static_cast<size_t>(i)];
        // Gives the row's centre, measured down from the top of the content: the first row lies at
        // -300 - 0 - 100 = -400, the last at -300 - 896 - 100 = -1296. The last row thus ends at
        // -1396, within the content's height of 1640 - 30 - 110 = 1500.
        float y = -300.0f - static_cast<float>(i) * (kRowHeight + kRowGap) - kRowHeight * 0.5f;
        engine::RectTransform* r = UIKit::Box("Mission", body, {0.5f, 1.0f}, {0, y}, {920, kRowHeight});
        row.BGImage = UIKit::Fill(r, panel->activeColor, 34.0f);
        engine::RectTransform* title =
            UIKit::Box("Title", r->transform(), {0.0f, 1.0f}, {330, -45}, {600, 70});
        row.titleText =
            UIKit::Label(title->transform(), "", 48.0f, Palette::Ink, engine::TextAnchor::MiddleLeft);
        row.titleText->SetBold(true);
        engine::RectTransform* desc =
            UIKit::Box("Description", r->transform(), {0.0f, 1.0f}, {330, -100}, {600, 56});
        row.descriptionText =
            UIKit::Label(desc->transform(), "", 36.0f, Palette::SoftInk, engine::TextAnchor::MiddleLeft);
        engine::RectTransform* bar =
            UIKit::Box("Progress", r->transform(), {0.0f, 0.0f}, {330, 40}, {600, 30});
        UIKit::Fill(bar, Color(0.8f, 0.84f, 0.92f, 1.0f), 15.0f);
        // The inset of 4 leaves 22 of the bar's 30 height, and the 11 below is half of that, just
        // as 15 is half of 30.
        engine::RectTransform* fill = UIKit::Stretch("Fill", bar->transform(), {4, 4}, {-4, -4});
        row.completionFill = UIKit::Fill(fill, Palette::Orange, 11.0f);
        // The filled type lets Refresh show progress through the fill amount alone, without
        // resizing the rectangle.
        row.completionFill->SetType(engine::Image::Type::Filled);
        row.completionFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        // The bar is the parent of the fill, so hiding it hides both.
        row.completionSlider = bar->gameObject();
        // The claim button, the go button and the check mark share one spot at the row's right
        // edge. Refresh shows exactly one of them as long as a claimed mission also counts as
        // complete.
        UIKit::ButtonParts claim = kit.MakeButton(r->transform(), "Claim", "CLAIM", {1.0f, 0.5f}, {-125, 0},
                                                  {210, 110}, Palette::Green, Icon::Count, 44.0f);
        UIKit::ButtonParts go = kit.MakeButton(r->transform(), "Go", "GO", {1.0f, 0.5f}, {-125, 0},
                                               {210, 110}, Palette::Blue, Icon::Count, 48.0f);
        row.claimButton = claim.button;
        row.goButton = go.button;
        engine::RectTransform* done =
            UIKit::Box("Claimed", r->transform(), {1.0f, 0.5f}, {-125, 0}, {110, 110});
        UIKit::Fill(done, Palette::Green, 55.0f);
        kit.IconImage(done->transform(), Icon::Check, {0.5f, 0.5f}, {0, 0}, {80, 80});
        row.claimedImage = done->gameObject();
        // Here the index is the row's place on the current page, the same one Refresh uses to read
        // the active missions.
        claim.button->onClick.Subscribe([panel, i] {
            if (panel->missionsController) panel->missionsController->ClaimMission(i);
        });
        // Go leads nowhere by itself; it closes the screen and so returns the player to what lies
        // beneath.
        go.button->onClick.Subscribe([panel] { panel->AnimateClose(); });
    }

    engine::RectTransform* all = UIKit::Box("AllMissionsCompleted", c, {0.5f, 0.5f}, {0, 0}, {900, 300});
    UIKit::Title(all->transform(), "All missions completed!", 70.0f, Palette::Gold, Palette::Ink);
    panel->allMissionsCompleted = all->gameObject();
    close.button->onClick.Subscribe([panel] { panel->AnimateClose(); });
    root->gameObject()->SetActive(false);
    return panel;
}

// Both handlers capture this panel, so their tokens are kept for OnDestroy. The controller's event
// is subscribed only if the controller is set by the time this runs. The data event passes a
// string that is ignored, because Refresh rewrites the whole page anyway.
void MissionsPanel::Awake() {
    if (missionsController) {
        _source = engine::Ref<engine::Component>(missionsController);
        _updatedToken = missionsController->OnMissionsUpdated.Subscribe([this] { Refresh(); });
    }
    _dataToken = Mission::OnMissionDataUpdated.Subscribe([this](const std::string&) { Refresh(); });
    Refresh();
}

// Removes the handlers, which would otherwise call into a destroyed panel. The controller is
// reached through the Ref, since the raw pointer cannot tell whether it still exists; a null
// result makes the cast null and skips the step. The data event is static and needs no such test.
void MissionsPanel::OnDestroy() {
    if (auto* m = dynamic_cast<MissionsController*>(_source.Get()))
        m->OnMissionsUpdated.Unsubscribe(_updatedToken);
    Mission::OnMissionDataUpdated.Unsubscribe(_dataToken);
}

// The object is inactive after Create and after each hide, so it is activated before the panel is
// shown. The closing Refresh brings the page up to date with the controller.
void MissionsPanel::AnimateOpen() {
    if (ZeltoSDKManager* ads = Ads()) ads->ShowInterAd();
    gameObject()->SetActive(true);
    ShowPanel();
    Refresh();
}

// Only starts the hide; OnHidePanel switches the object off.
void MissionsPanel::AnimateClose() {
    HidePanel();
}

void MissionsPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
}

// When all missions are done, or there is no controller, only the message is shown and the rows
// keep their old values unseen under the hidden content.
void MissionsPanel::Refresh() {
    MissionsController* m = missionsController;
    const bool done = !m || m->AllMissionsCompleted();
    SetShown(allMissionsCompleted, done);
    SetShown(content, !done);
    if (done) return;
    const auto& page = m->activeMissions();
    for (size_t i = 0; i < missionItems.size(); ++i) {
        MissionItem& row = missionItems[i];
        // A short page leaves the remaining rows without a mission: with three missions, rows 3
        // and 4 get null and are hidden. Missions beyond the fifth are not displayed.
        const Mission* mission = i < page.size() ? page[i] : nullptr;
        // The background image sits on the row's root object, so this hides the entire row.
        SetShown(row.BGImage, mission != nullptr);
        if (!mission) continue;
        const bool complete = mission->isComplete();
        const bool claimed = mission->missionCompleted();
        row.titleText->SetText(mission->title);
        row.descriptionText->SetText(mission->Description());
        SetShown(row.completionSlider, !complete);
        row.completionFill->SetFillAmount(mission->completionPercent());
        // An unfinished mission shows the bar and go, a finished one shows claim, and a claimed
        // one shows the check mark on the duller background.
        SetShown(row.claimButton, complete && !claimed);
        SetShown(row.goButton, !complete);
        SetShown(row.claimedImage, claimed);
        row.BGImage->SetColor(claimed ? deactiveColor : activeColor);
    }
    for (int i = 0; i < static_cast<int>(rewardItems.size()); ++i) {
        MissionRewardItem& slot = rewardItems[static_cast<size_t>(i)];
        const MissionReward* reward = m->RewardAt(i);
        // The slot does not store its box, so it is reached as the icon's parent. The icon must
        // therefore stay a direct child of the box.
        SetShown(slot.iconImage->transform()->parent()->gameObject(), reward != nullptr);
        if (!reward) continue;
        const bool gem = reward->type == MissionReward::RewardType::Gem;
        // Every reward type other than a gem gets the skin sprite and the purple tint.
        slot.iconImage->SetSprite(gem ? gemSprite : skinSprite);
        slot.iconImage->SetColor(gem ? Palette::Gem : Palette::Purple);
        // An amount of 25 reads "x25"; an amount of 0 leaves the text empty.
        slot.amountText->SetText(reward->amount != 0 ? "x" + std::to_string(reward->amount) : std::string());
        // Claimable and claimed are asked separately; when both are false, the slot shows just its
        // icon and amount.
        SetShown(slot.claimButton, m->IsRewardClaimable(i));
        SetShown(slot.claimedImage, m->IsRewardClaimed(i));
    }
}

} // namespace Game::UI::Panels

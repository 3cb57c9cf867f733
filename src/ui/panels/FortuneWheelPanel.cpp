/*
 * Builds the wheel screen in code and drives it from the FortuneWheelController it owns. The spin
 * buttons call Activate and the claim button calls Claim, each followed by Refresh, which alone
 * turns the controller's phase and availability into button states and status text. While a spin
 * runs, Update ticks the controller and copies its angle and scale onto wheelRoot. The prize comes
 * back through the static OnReceivedWheelReward event, which fills and shows the prize card. Open
 * hands the controller its ad service before any spin it starts, so a new way in should go through
 * it.
 */
#include "ui/panels/FortuneWheelPanel.h"

#include <cmath>
#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;
using engine::Vector2;
using RewardType = FortuneWheelReward::RewardType;

namespace {

constexpr float kWheelSize = 820.0f;
// Seconds between two polls of the schedule, counted down in Update on unscaled time.
constexpr float kRefreshSeconds = 0.25f;
constexpr Color kSliceColors[] = {
    {1.0f, 0.45f, 0.42f, 1.0f}, {1.0f, 0.80f, 0.30f, 1.0f},  {0.40f, 0.80f, 0.45f, 1.0f},
    {0.36f, 0.66f, 1.0f, 1.0f}, {0.74f, 0.50f, 0.96f, 1.0f}, {1.0f, 0.62f, 0.30f, 1.0f},
};

// Turns clockwise degrees into a rotation about Z, where positive angles run counter-clockwise;
// hence the minus. The slices, their labels and the wheel's spin all go through it, so they agree
// on direction.
engine::Quaternion Roll(float clockwiseDegrees) {
    return engine::Quaternion::Euler(0.0f, 0.0f, -clockwiseDegrees);
}

Color PrizeColor(RewardType type) {
    switch (type) {
    case RewardType::Gem:
        return Palette::Gem;
    case RewardType::Gold:
        return Palette::Gold;
    case RewardType::Sample:
        return Palette::Purple;
    }
    // Reached only by a value outside the three named types; it keeps the result defined.
    return Color::white();
}

// A prize's icon: a gem, a coin for factory money, a star for samples.
void PrizeIcon(engine::Transform* parent, UIKit& kit, RewardType type, Vector2 at, float size) {
    // Gold is drawn from two plain discs and returns early; the other types share the kit icon on
    // a pale disc.
    if (type == RewardType::Gold) {
        engine::RectTransform* coin = UIKit::Box("Coin", parent, {0.5f, 0.5f}, at, {size, size});
        // A corner radius of half the side turns the square into a circle: size 96 gives radius
        // 48.
        UIKit::Fill(coin, Palette::Gold, size * 0.5f);
        engine::RectTransform* inner =
            UIKit::Box("Inner", coin->transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f});
        UIKit::Fill(inner, Color(1.0f, 0.9f, 0.5f, 1.0f), size * 0.3f);
        return;
    }
    engine::RectTransform* back = UIKit::Box("IconBack", parent, {0.5f, 0.5f}, at, {size, size});
    UIKit::Fill(back, Color(1, 1, 1, 0.85f), size * 0.5f);
    kit.IconImage(back->transform(), type == RewardType::Gem ? Icon::Gem : Icon::Star, {0.5f, 0.5f}, {0, 0},
                  {size * 0.8f, size * 0.8f},
                  type == RewardType::Gem ? Color(0.2f, 0.6f, 0.9f, 1) : PrizeColor(type));
}

} // namespace

FortuneWheelPanel* FortuneWheelPanel::Create(engine::Transform* canvas, UIKit& kit,
                                             const FortuneWheelData* data) {
    engine::RectTransform* root = UIKit::Stretch("FortuneWheelPanel", canvas);
    UIKit::Fill(root, Palette::Dim, 0.0f, true);
    engine::RectTransform* card = UIKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, {1000, 1560});
    kit.CardPanel(card);
    engine::Transform* c = card->transform();
    engine::RectTransform* ribbon = UIKit::Box("Ribbon", c, {0.5f, 1.0f}, {0, 0}, {720, 140});
    UIKit::Fill(ribbon, Palette::Orange, 40.0f);
    UIKit::Title(ribbon->transform(), "FORTUNE WHEEL", 72.0f, Color::white(), Color(0.55f, 0.28f, 0.05f, 1));
    UIKit::ButtonParts close =
        kit.MakeButton(c, "Close", "", {1.0f, 1.0f}, {-30, -30}, {120, 120}, Palette::Red, Icon::Close);

    auto* panel = root->gameObject()->AddComponent<FortuneWheelPanel>();
    // The controller and the slices drawn below use the same table. With null data the count is 0,
    // so the wheel gets a hub but no slices or labels.
    panel->wheel.data = data;
    panel->closeButton = close.button;
    panel->_gemSprite = kit.IconSprite(Icon::Gem);
    panel->_starSprite = kit.IconSprite(Icon::Star);

    // The wheel: a golden rim, the slices, a hub; the pointer stays put above it.
    const Vector2 centre{0, 120};
    engine::RectTransform* rim =
        UIKit::Box("Rim", c, {0.5f, 0.5f}, centre, {kWheelSize + 60, kWheelSize + 60});
    // Each ring's radius is half its box. The rim is 880 wide with radius 440; the face, inset by
    // 10 on each side, is 860 wide with radius 430. The 820 wheel then leaves a gold band of 20.
    // Change the sizes and radii together.
    UIKit::Fill(rim, Color(0.55f, 0.3f, 0.1f, 1.0f), (kWheelSize + 60) * 0.5f);
    engine::RectTransform* rimFace = UIKit::Stretch("Face", rim->transform(), {10, 10}, {-10, -10});
    UIKit::Fill(rimFace, Palette::Gold, (kWheelSize + 40) * 0.5f);
    engine::RectTransform* wheelRect =
        UIKit::Box("Wheel", rim->transform(), {0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize});
    // Only this transform is turned. Slices, labels and hub are its children and move with it,
    // while the pointer and its cap hang on the rim and stay still.
    panel->wheelRoot = wheelRect->transform();
    const size_t count = data ? data->slices.size() : 0;
    // The guard avoids a division by zero for an empty table. Eight slices give 45 degrees each.
    const float width = count > 0 ? 360.0f / static_cast<float>(count) : 360.0f;
    for (size_t i = 0; i < count; ++i) {
        engine::RectTransform* slice = UIKit::Stretch("Slice", wheelRect->transform());
        // Every slice is a full-size disc of which only a wedge is filled, clockwise from the top,
        // and which is then rolled to its start. With eight slices, slice 2 fills 0.125 of the
        // circle and is rolled by 90 degrees, so it covers 90 to 135. Colours repeat after the
        // sixth slice.
        engine::Image* fill =
            UIKit::Fill(slice, kSliceColors[i % std::size(kSliceColors)], kWheelSize * 0.5f);
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Radial360);
        fill->SetFillOrigin(static_cast<int>(engine::Image::Origin360::Top));
        fill->SetFillClockwise(true);
        fill->SetFillAmount(1.0f / static_cast<float>(count));
        slice->transform()->SetLocalRotation(Roll(width * static_cast<float>(i)));
    }
    // A second pass, so that all labels come after all slices among the wheel's children and no
    // later slice is laid over an earlier label.
    for (size_t i = 0; i < count; ++i) {
        const FortuneWheelReward& prize = data->slices[i].reward;
        // The half step aims at the middle of the wedge: with eight slices, slice 0 gets 22.5
        // degrees and slice 1 gets 67.5.
        const float mid = width * (static_cast<float>(i) + 0.5f);
        // A label reads outwards along its slice's middle.
        engine::RectTransform* label =
            UIKit::Box("Prize", wheelRect->transform(), {0.5f, 0.5f}, {0, 0}, {200, kWheelSize * 0.5f});
        // With the pivot at its bottom edge the label box stands on the wheel's centre and swings
        // around it when rolled. With a centred pivot it would turn on the spot instead.
        label->SetPivot({0.5f, 0.0f});
        label->SetAnchoredPosition({0, 0});
        label->transform()->SetLocalRotation(Roll(mid));
        // Offsets count from the middle of the 410-tall label box: the icon sits at 410 - 240 =
        // 170 and the amount at 80, which puts the amount 90 units nearer the hub.
        PrizeIcon(label->transform(), kit, prize.type, {0, kWheelSize * 0.5f - 240.0f}, 96.0f);
        engine::RectTransform* amount = UIKit::Box("Amount", label->transform(), {0.5f, 0.5f},
                                                   {0, kWheelSize * 0.5f - 330.0f}, {200, 80});
        UIKit::Title(amount->transform(), "x" + std::to_string(prize.amount), 54.0f, Color::white(),
                     Palette::Ink);
    }
    engine::RectTransform* hub = UIKit::Box("Hub", wheelRect->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    UIKit::Fill(hub, Color(0.55f, 0.3f, 0.1f, 1.0f), 75.0f);
    engine::RectTransform* hubFace = UIKit::Stretch("Face", hub->transform(), {12, 12}, {-12, -12});
    UIKit::Fill(hubFace, Palette::Gold, 63.0f);
    engine::RectTransform* pointer =
        UIKit::Box("Pointer", rim->transform(), {0.5f, 1.0f}, {0, -20}, {110, 110});
    // An eighth of a turn stands the square on its corner, so that one corner points down into the
    // wheel.
    pointer->transform()->SetLocalRotation(Roll(45.0f));
    UIKit::Fill(pointer, Palette::Red, 18.0f);
    engine::RectTransform* pointerCap = UIKit::Box("Cap", rim->transform(), {0.5f, 1.0f}, {0, 40}, {140, 80});
    UIKit::Fill(pointerCap, Palette::Red, 40.0f);

    // The countdown and the spin button.
    engine::RectTransform* status = UIKit::Box("Status", c, {0.5f, 0.0f}, {0, 300}, {900, 90});
    panel->statusText = UIKit::Title(status->transform(), "", 60.0f, Palette::Ink, Color::white());
    panel->spinButton = kit.MakeButton(c, "Spin", "SPIN", {0.5f, 0.0f}, {0, 160}, {560, 170}, Palette::Green,
                                       Icon::Count, 80.0f);
    // Same place and size as the free spin button; Refresh keeps just one of the two active.
    panel->rewardedButton = kit.MakeButton(c, "RewardedSpin", "SPIN", {0.5f, 0.0f}, {0, 160}, {560, 170},
                                           Palette::Orange, Icon::Video, 80.0f);
    // Both buttons run the same handler and don't say which was pressed, so the kind of spin is
    // left to the controller.
    for (engine::Button* b : {panel->spinButton.button, panel->rewardedButton.button})
        b->onClick.Subscribe([panel] {
            panel->wheel.Activate();
            panel->Refresh();
        });

    // The prize card over the wheel.
    engine::RectTransform* prizeRoot = UIKit::Stretch("PrizeCard", root->transform());
    UIKit::Fill(prizeRoot, Palette::Dim, 0.0f, true);
    engine::RectTransform* prizeBox =
        UIKit::Box("Card", prizeRoot->transform(), {0.5f, 0.5f}, {0, 0}, {760, 720});
    kit.CardPanel(prizeBox);
    engine::RectTransform* prizeTitle =
        UIKit::Box("Title", prizeBox->transform(), {0.5f, 1.0f}, {0, -90}, {700, 110});
    UIKit::Title(prizeTitle->transform(), "YOU WON!", 84.0f, Palette::Gold, Palette::Ink);
    panel->prizeImage = kit.IconImage(prizeBox->transform(), Icon::Gem, {0.5f, 0.5f}, {0, 40}, {220, 220});
    engine::RectTransform* prizeAmount =
        UIKit::Box("Amount", prizeBox->transform(), {0.5f, 0.5f}, {0, -120}, {600, 110});
    panel->prizeAmountText = UIKit::Title(prizeAmount->transform(), "", 84.0f, Color::white(), Palette::Ink);
    UIKit::ButtonParts claim = kit.MakeButton(prizeBox->transform(), "Claim", "CLAIM", {0.5f, 0.0f}, {0, 110},
                                              {420, 150}, Palette::Green, Icon::Count, 72.0f);
    panel->claimButton = claim.button;
    panel->prizeCard = prizeRoot->gameObject();
    // Claim runs before Refresh so that the buttons are set from the phase that follows the
    // payout.
    claim.button->onClick.Subscribe([panel] {
        panel->wheel.Claim();
        panel->prizeCard->SetActive(false);
        panel->Refresh();
    });
    close.button->onClick.Subscribe([panel] { panel->Close(); });
    // The card has its own inactive flag, so activating the root later doesn't bring it up with
    // the rest.
    prizeRoot->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    return panel;
}

// The event is static and the handler captures this, so OnDestroy has to give the token back;
// otherwise a later prize would call into a destroyed panel.
void FortuneWheelPanel::Awake() {
    _rewardToken = FortuneWheelController::OnReceivedWheelReward.Subscribe(
        [this](const FortuneWheelReward& reward) { ShowPrize(reward); });
}

void FortuneWheelPanel::OpenFromPad(CollectPoint* prizes, const FortuneWheelController::Clock& clock) {
    if (wheel.phase() != FortuneWheelController::Phase::Idle) return; // a spin or a prize is on show
    // Both are set before Open(true), because that call starts the spin at once.
    wheel.collectPoint = prizes;
    wheel.clock = clock;
    Open(true);
}

void FortuneWheelPanel::OnDestroy() {
    FortuneWheelController::OnReceivedWheelReward.Unsubscribe(_rewardToken);
}

void FortuneWheelPanel::Open(bool spinNow) {
    GameManager* gm = GameManager::Instance;
    // Looked up again at each opening, and null when the manager or its controller is missing. It
    // has to precede Activate below.
    wheel.ads = gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
    gameObject()->SetActive(true);
    ShowPanel();
    if (spinNow) wheel.Activate();
    Refresh();
}

void FortuneWheelPanel::Close() {
    // A prize on show is paid rather than lost.
    if (wheel.phase() == FortuneWheelController::Phase::Showing) wheel.Claim();
    // Checked after the claim: a shown prize is paid and the panel closes, but a turning wheel
    // keeps it open.
    if (wheel.IsSpinning()) return;
    HidePanel();
}

void FortuneWheelPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // Close can claim a prize without touching the card, so the card is put away here and the next
    // opening starts without it.
    if (prizeCard) prizeCard->SetActive(false);
    gameObject()->SetActive(false);
}

void FortuneWheelPanel::Update() {
    // Tested before Tick, so the frame in which a spin ends still copies the final angle and
    // scale. The spin runs on scaled time, the polling below on unscaled time.
    if (wheel.IsSpinning()) {
        wheel.Tick(engine::Time::deltaTime());
        // Drops whole turns before the conversion: an angle of 1890 becomes 90.
        wheelRoot->SetLocalRotation(Roll(std::fmod(wheel.angle(), 360.0f)));
        const float s = wheel.scale();
        wheelRoot->SetLocalScale({s, s, 1.0f});
    }
    _refreshTimer -= engine::Time::unscaledDeltaTime();
    if (_refreshTimer <= 0.0f) Refresh();
}

void FortuneWheelPanel::Refresh() {
    // Restarted by every caller, so a refresh after a button press also pushes back the next poll.
    _refreshTimer = kRefreshSeconds;
    const bool busy = wheel.phase() != FortuneWheelController::Phase::Idle;
    const FortuneWheelController::Availability a = wheel.CheckAvailability();
    // 0 free, 1 rewarded, 2 waiting, 3 spinning.
    const int mode = busy ? 3 : a.freeSpin ? 0 : a.rewardedSpin ? 1 : 2;
    // Skips the UI work when nothing visible would change. Modes 0 and 3 show no time, so there
    // the mode alone counts; 1 and 2 also compare the seconds. Both remembered values start at -1,
    // which lets the first call through.
    if (mode == _shownMode && (mode == 0 || mode == 3 || a.secondsLeft == _shownSeconds)) return;
    _shownMode = mode;
    _shownSeconds = a.secondsLeft;
    spinButton.button->SetInteractable(mode == 0);
    UIKit::SetButtonColor(spinButton, mode == 0 ? Palette::Green : Palette::Grey);
    // The free button gives way only while a video spin is on offer. During any spin, a rewarded
    // one included, it is back, grey and not clickable.
    spinButton.rect->gameObject()->SetActive(mode != 1);
    rewardedButton.rect->gameObject()->SetActive(mode == 1);
    switch (mode) {
    case 0:
        statusText->SetText("FREE SPIN!");
        break;
    case 3:
        statusText->SetText("GOOD LUCK!");
        break;
    // Covers both 1 and 2: the countdown to the free spin also shows while a video spin is
    // offered.
    default:
        statusText->SetText("Free spin in " + FortuneWheelController::TimeLeftText(a.secondsLeft));
        break;
    }
}

void FortuneWheelPanel::ShowPrize(const FortuneWheelReward& reward) {
    // The static event reaches a closed panel too; such a prize is not displayed here.
    if (!gameObject()->activeSelf()) return;
    prizeImage->SetSprite(reward.type == RewardType::Gem ? _gemSprite : _starSprite);
    prizeImage->SetColor(PrizeColor(reward.type));
    prizeAmountText->SetText(std::to_string(reward.amount) + "X");
    prizeCard->SetActive(true);
    Refresh();
}

} // namespace Game::UI::Panels

/*
 * Shows a progress bar while startup work runs, then leads on to the menu or the no-connection
 * state. OnShowPanel starts the WaitForRemote routine, which runs one LoadingHandler step per
 * frame up to 90 percent, waits a limited time for the remote configuration and then fills the
 * bar. While shown, the panel also registers itself with the render world as a screen cover, and
 * it withdraws that when hidden or destroyed.
 */
#include "ui/panels/LoadingPanel.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

LoadingPanel* LoadingPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("LoadingPanel", canvas);
    UIKit::Fill(root, Palette::Sky, 0.0f, true);
    // A big soft disc behind the title brightens the middle of the screen.
    engine::RectTransform* glow = UIKit::Box("Glow", root->transform(), {0.5f, 0.5f}, {0, 160}, {1300, 1300});
    UIKit::Fill(glow, Color(1, 1, 1, 0.12f), 650.0f);
    kit.IconImage(root->transform(), Icon::Monster, {0.5f, 0.5f}, {0, 520}, {260, 260}, Palette::Gold);
    engine::RectTransform* title =
        UIKit::Box("Title", root->transform(), {0.5f, 0.5f}, {0, 160}, {1000, 380});
    UIKit::Title(title->transform(), "MONSTER\nPARADE", 150.0f, Color::white(), Palette::Ink);

    engine::RectTransform* bar = UIKit::Box("Bar", root->transform(), {0.5f, 0.0f}, {0, 420}, {720, 56});
    UIKit::Fill(bar, Color(0.1f, 0.2f, 0.45f, 0.45f), 28.0f);
    // An inset of 8 on each side leaves 56 - 16 = 40 in height, hence the radius of 20 for round
    // ends.
    engine::RectTransform* fill = UIKit::Stretch("Fill", bar->transform(), {8, 8}, {-8, -8});
    engine::Image* fillImage = UIKit::Fill(fill, Palette::Gold, 20.0f);
    // The bar grows by revealing more of a full-width image, so SetProgress only sets a fraction
    // and never resizes anything.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage->SetFillAmount(0.0f);
    engine::RectTransform* caption =
        UIKit::Box("Caption", root->transform(), {0.5f, 0.0f}, {0, 510}, {720, 80});
    engine::Text* text = UIKit::Title(caption->transform(), "Loading... 0%", 48.0f);

    auto* panel = root->gameObject()->AddComponent<LoadingPanel>();
    panel->progressFill = fillImage;
    panel->progressText = text;
    return panel;
}

void LoadingPanel::Awake() {
    isFaded = false;
}

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
    Cover(true);
    SetProgress(0.0f);
    StartRoutine(WaitForRemote());
}

void LoadingPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
    Cover(false);
}

void LoadingPanel::OnDestroy() {
    // Covers a panel destroyed while still shown. After a normal hide this call does nothing.
    Cover(false);
}

void LoadingPanel::Cover(bool covered) {
    // The screen is opaque from edge to edge: nothing behind it needs drawing.
    engine::RenderWorld* world = engine::RenderWorld::Get();
    // _covering keeps adds and removes paired, so a repeated show or hide counts once. Without a
    // world the flag stays as it was, since nothing was registered or withdrawn.
    if (covered == _covering || !world) return;
    _covering = covered;
    if (covered)
        world->AddScreenCover();
    else
        world->RemoveScreenCover();
}

void LoadingPanel::SetProgress(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (progressFill) progressFill->SetFillAmount(fraction);
    if (progressText) {
        // Whole percents only, so the label changes at most a hundred times.
        static constexpr const char* kPrefix = "Loading... ";
        // Adding a half before the cast rounds to the nearest percent: 0.456 gives 46.1 and shows
        // 46.
        int percent = static_cast<int>(fraction * 100.0f + 0.5f);
        progressText->SetText(std::string(kPrefix) + std::to_string(percent) + "%");
    }
}

engine::Routine LoadingPanel::WaitForRemote() {
    // Two frames pass before the first step, which gives the screen a chance to be drawn before
    // work holds up a frame.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    const int total = LoadingHandler::Count();
    int done = 0;
    while (!LoadingHandler::IsEmpty()) {
        LoadingHandler::Execute();
        ++done;
        // Steps may queue further steps, so done can pass the initial total; taking the larger
        // keeps the fraction at 0.9 or below. With four steps the first gives 0.225; with two more
        // added, the sixth gives 6/6 of 0.9.
        SetProgress(0.9f * static_cast<float>(done) / static_cast<float>(std::max(total, done)));
        co_await engine::NextFrame{};
    }
    _isFirstLoad = false;
    // Needed for an empty queue, where the loop never ran and the bar still stands at 0.
    SetProgress(0.9f);
    double deadline = engine::Time::timeAsDouble() + kRemoteWaitSeconds;
    co_await engine::WaitUntil{
        [deadline] { return RemoteConfig::isRemoteReady || engine::Time::timeAsDouble() >= deadline; }};
    // The wait ends on either condition, so readiness is tested again to tell an arrival from a
    // timeout.
    if (!RemoteConfig::isRemoteReady) RemoteConfig::SetTimeOut();
    SetProgress(1.0f);
    co_await engine::WaitForSeconds{kMenuDelaySeconds};
    // Looked up after the last wait, since the manager may have gone during any of them.
    GameManager* gm = GameManager::Instance;
    if (!gm) co_return;
    // No configuration and a game that needs the connection: offer the retry instead.
    if (!RemoteConfig::isRemoteReady && RemoteConfigValues::requireConnectionToPlay)
        gm->ChangeCurrentGameState(GameState::NoConnection);
    else
        gm->OpenMenu();
}

} // namespace Game::UI::Panels

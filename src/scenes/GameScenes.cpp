/*
 * Builds the splash and the main scene in code and registers both, with the factory, under their
 * build indices. The main builder creates the game manager and the gameplay hub first, then the
 * levels, camera, currencies and screens, and links them through plain pointers once both ends
 * exist. Objects that follow the game state subscribe to the game manager's OnGameStateChanged.
 * The content is shared: the registered builders hold it, while the main scene keeps addresses
 * into it. A separate hook opens the factory from the menu after the main scene has loaded.
 */
#include "scenes/GameScenes.h"

#include "common/ColorController.h"
#include "content/CardArt.h"
#include "content/FactoryScene.h"
#include "content/LevelSystems.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/battle/FollowerController.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameAudioLink.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ZeltoSceneManager.h"
#include "game/progression/CurrencyController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/progression/MonsterListController.h"
#include "game/progression/MonsterUnlocker.h"
#include "game/runner/CameraController.h"
#include "game/runner/InputHandler.h"
#include "game/runner/PlayerController.h"
#include "game/runner/TapToStart.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasShapeMatch.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsOverlayView.h"
#include "services/ads/GameSetting.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/audio/AudioController.h"
#include "ui/GameUI.h"
#include "ui/panels/ChestPanel.h"
#include "ui/panels/FinishSuccessPanel.h"
#include "ui/panels/MenuPanel.h"
#include "ui/widgets/CurrencyWidget.h"
#include "ui/widgets/KeyUIController.h"
#include "ui/widgets/TutorialHintWidget.h"

namespace Game {

using engine::GameObject;

namespace {

// The splash: the game's title card while the main scene waits.
void BuildSplash(engine::Scene&) {
    GameObject::Create("ZeltoSceneManager")->AddComponent<ZeltoSceneManager>();
    GameObject* cameraObject = GameObject::Create("Splash Camera"); // the canvas is drawn over its frame
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    engine::Canvas* canvas = engine::Canvas::Create("SplashCanvas");
    // Every splash element goes through this helper. Equal anchors make the size the element's own
    // width and height, while anchors at opposite corners with size zero stretch it over the
    // canvas, as the background does.
    auto rect = [&](const char* name, engine::Vector2 aMin, engine::Vector2 aMax, engine::Vector2 pos,
                    engine::Vector2 size) {
        engine::RectTransform* r = engine::RectTransform::Create(name, canvas->transform());
        r->SetAnchors(aMin, aMax);
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return r;
    };
    rect("Background", {0, 0}, {1, 1}, {0, 0}, {0, 0})
        ->gameObject()
        ->AddComponent<engine::Image>()
        ->SetColor(engine::Color{0.36f, 0.62f, 0.98f, 1.0f});
    // Centred at 120 with a height of 420, the badge reaches from -90 to 330. The title lines at
    // 195 and 45 sit 75 above and below its centre, and the tagline at -250 falls beneath it.
    auto* badge = rect("Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {860, 420})
                      ->gameObject()
                      ->AddComponent<engine::Image>();
    badge->SetColor(engine::Color{1.0f, 0.82f, 0.22f, 1.0f});
    badge->SetCornerRadius(90.0f);
    auto label = [&](const char* name, std::string_view text, float size, engine::Vector2 pos) {
        auto* t = rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {1000, 200})
                      ->gameObject()
                      ->AddComponent<engine::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetBold(true);
        t->SetColor(engine::Color::white());
        t->SetAlignment(engine::TextAnchor::MiddleCenter);
        t->SetOutline(true, engine::Color{0.55f, 0.25f, 0.05f, 1.0f}, 6.0f);
        return t;
    };
    label("Title", "MONSTER", 150.0f, {0, 195});
    label("Title2", "PARADE", 150.0f, {0, 45});
    // The label comes back with the common brown outline; this second call replaces it with a
    // thinner blue one, 4 instead of 6.
    label("Tagline", "Collect. Merge. Battle!", 60.0f, {0, -250})
        ->SetOutline(true, engine::Color{0.1f, 0.25f, 0.55f, 1.0f}, 4.0f);
}

// The main scene: the game manager with the hub and the services it hands out,
// and the panels. Components get Awake once the whole scene exists.
void BuildMain(const std::shared_ptr<const GameContent>& content) {
    GameObject* root = GameObject::Create("GameManager");
    auto* gm = root->AddComponent<GameManager>();
    // An address into the shared content, not a copy, so the content has to outlive the game
    // manager. The builder registered for this scene holds a share of it.
    gm->arcadeIdleSettings = &content->factory.settings;
    gm->useVideoCards = content->monsters.videoCards.useVideoCards;
    gm->chestFinished = &UI::Panels::ChestPanel::OnChestFinished;
    // Input first, so every reader sees this frame's drag.
    GameObject::Create("InputHandler", root->transform())->AddComponent<InputHandler>();

    GameObject* config = GameObject::Create("RemoteConfig", root->transform());
    auto* values = config->AddComponent<RemoteConfigValues>();
    auto* remote = config->AddComponent<RemoteConfig>();
    remote->remoteConfigValues = values;
    gm->remoteConfig = remote;

    GameObject::Create("SaveManager", root->transform())->AddComponent<Save::SaveManager>();
    GameObject::Create("GameSetting", root->transform())->AddComponent<GameSetting>();

    // Comes before the sound link, the levels and the currencies, which take its pointer or are
    // stored in its fields.
    GameObject* hub = GameObject::Create("GameplayController", root->transform());
    auto* gameplay = hub->AddComponent<GameplayController>();
    gm->gameplayController = gameplay;
    gameplay->zeltoSDKManager =
        GameObject::Create("ZeltoSDKManager", root->transform())->AddComponent<ZeltoSDKManager>();
    GameObject* sound = GameObject::Create("AudioController", root->transform());
    gameplay->audioController = sound->AddComponent<AudioController>();
    if (content) gameplay->audioController->assetsDir = content->assetsDir;
    auto* soundLink = sound->AddComponent<GameAudioLink>();
    soundLink->audio = gameplay->audioController;
    soundLink->gameplay = gameplay;

    // Levels, the monster catalogue and the scene-wide pools.
    LevelSystems* levels = LevelSystems::Create(content, root->transform(), gameplay);
    // Sky, fog and the colours of the road and the ground follow the arena of the level being built.
    auto* environment =
        GameObject::Create("EnvironmentController", root->transform())->AddComponent<EnvironmentController>();
    environment->levelsToUnlockArenas = content->environment.levelsToUnlockArenas;
    // The braces fill an arena entry by position, so the order here must match the order of its
    // fields. The ground colour is worked out by LevelTemplates, the others are copied from the
    // record, and the entries keep the content's order.
    for (const ArenaRecord& a : content->environment.arenas)
        environment->arenas.push_back({a.sky, a.fog, a.road, LevelTemplates::GroundColorOf(a), a.obstacle});
    environment->colorController = levels->colorController;
    // The default arena takes the colours the materials have at this moment, so this has to stand
    // before the controller starts to recolour them. Where a material or the road is absent, the
    // default keeps its own initial colour.
    if (levels->colorController && levels->colorController->road)
        environment->defaultArena.road = levels->colorController->road->color();
    environment->groundMaterial = levels->templates->groundMaterial();
    if (environment->groundMaterial) environment->defaultArena.ground = environment->groundMaterial->color();
    environment->obstacleMaterial = levels->templates->obstacleMaterial();
    if (environment->obstacleMaterial)
        environment->defaultArena.obstacle = environment->obstacleMaterial->color();
    environment->levelController = levels->levelController;
    // The two controllers point at each other, so both must exist before either link is set.
    levels->levelController->environmentController = environment;
    gm->collectablePool = levels->collectablePool;
    gm->splineMeshPool = levels->splineMeshPool;
    gm->monsterParticlePools = levels->monsterParticlePools;

    // The output camera, looking down the road from behind the runner's start, and the sun.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 60.0f;
    auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
    cameraObject->transform()->SetPosition({0.0f, 7.5f, -9.0f});
    // The turn is worked out from the present position, so the camera has to be placed first. From
    // 7.5 up and 17 back from the target it looks about 24 degrees down.
    cameraObject->transform()->LookAt(engine::Vector3{0.0f, 0.0f, 8.0f});
    CameraController* rig = CameraController::Create(root->transform(), brain);
    gameplay->cameraController = rig;
    gm->cameraController = rig;

    // The currencies: gold for the level (reset by each level load) and the kept gems.
    auto* gold =
        GameObject::Create("CurrencyController", root->transform())->AddComponent<CurrencyController>();
    gameplay->currencyController = gold;
    gold->levelController = levels->levelController;
    levels->levelController->currencyController = gold;
    gameplay->gemCurrencyController =
        GameObject::Create("GemCurrencyController", root->transform())->AddComponent<GemCurrencyController>();
    // The factory's money, kept by the main scene so the balance is known before any visit.
    gameplay->arcadeIdleCurrencyController =
        GameObject::Create("ArcadeIdleCurrency", root->transform())->AddComponent<ArcadeIdleCurrency>();
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>(engine::Light::Type::Directional);
    sun->transform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));

    // The simulated advertising SDK draws its overlays above everything.
    GameObject::Create("AdsOverlay")->AddComponent<AdsOverlayView>();

    // The menu's tap area, shown in the menu only, and the end of the road.
    engine::Canvas* runnerCanvas = engine::Canvas::Create("RunnerCanvas");
    // A negative order keeps this canvas under those at 0 and above, among them the advertising
    // canvas at 1000.
    runnerCanvas->SetSortingOrder(-10);
    runnerCanvas->gameObject()->AddComponent<engine::CanvasShapeMatch>();
    TapToStart* tap = TapToStart::Create(runnerCanvas);
    // Hidden by hand, because the handler below acts only when the state changes.
    tap->gameObject()->SetActive(false);
    engine::Ref<TapToStart> tapRef(tap);
    // The handler belongs to the game manager's event and could run after the tap area is gone, so
    // it holds a Ref and tests it instead of keeping the bare pointer.
    gm->OnGameStateChanged.Subscribe([tapRef](GameState, GameState now) {
        if (auto* t = tapRef.Get()) t->gameObject()->SetActive(now == GameState::Menu);
    });

    // Monster unlocks follow the level number; the level-end widget and the list show them.
    auto* unlocker =
        GameObject::Create("MonsterUnlocker", root->transform())->AddComponent<MonsterUnlocker>();
    for (const FollowerCreationData& f : content->monsters.followers)
        unlocker->monsterSprites.push_back({f.type, f.sprite});
    unlocker->gameplayController = gameplay;
    auto* monsterList =
        GameObject::Create("MonsterListController", root->transform())->AddComponent<MonsterListController>();
    monsterList->monstersManager = levels->monstersManager;
    // The list shows every portrait: they are all painted while it is open.
    levels->cardArt->monsterList = monsterList;
    // The gold counter while playing, and the road tutorial's hint.
    UI::Widgets::CurrencyWidget* goldWidget = UI::Widgets::CurrencyWidget::Create(runnerCanvas, gold);
    // Starts hidden for the same reason as the tap area: the first state change decides whether it
    // shows.
    goldWidget->Hide();
    engine::Ref<UI::Widgets::CurrencyWidget> goldRef(goldWidget);
    gm->OnGameStateChanged.Subscribe([goldRef](GameState, GameState now) {
        auto* w = goldRef.Get();
        if (!w) return;
        if (now == GameState::Gameplay)
            w->Show();
        else
            w->Hide();
    });
    UI::Widgets::TutorialHintWidget::Create(runnerCanvas);

    // The screens, one panel per game state; the menu hosts the tap area.
    UI::GameUI* ui = UI::GameUI::Create(gm, monsterList, content ? &content->fortuneWheel : nullptr,
                                        content ? &content->upgrades : nullptr);
    // Takes the address of the kit held by the screens, so the screens have to be made first.
    UI::Widgets::KeyUIController::Create(runnerCanvas, &ui->kit);
    ui->finishSuccessPanel->ShowUnlocksOf(unlocker);
    ui->menuPanel->tapToStartButton = tap->gameObject();
}

} // namespace

void RegisterGameScenes(engine::SceneManager& scenes, std::shared_ptr<const GameContent> content) {
    scenes.Register(kSplashSceneIndex, "Splash", BuildSplash);
    // The copy captured here keeps the content alive for as long as the registration stands;
    // BuildMain hands out bare addresses into it and relies on that.
    scenes.Register(kMainSceneIndex, "Main", [content](engine::Scene&) { BuildMain(content); });
    // The factory, loaded additively the first time a visit is due and kept loaded.
    scenes.Register(FactoryScene::kBuildIndex, FactoryScene::kName,
                    [content](engine::Scene&) { FactoryScene::Build(content->factory); });
}

void OpenFactoryOnMenu(engine::SceneManager& scenes) {
    scenes.sceneLoaded.Subscribe([](engine::Scene* scene, engine::LoadSceneMode) {
        GameManager* gm = GameManager::Instance;
        // The event reports every scene loaded, so the index check lets only the main scene
        // through; without it, the additive load of the factory would subscribe a second time.
        if (!gm || scene->buildIndex() != kMainSceneIndex) return;
        // The token is known only after Subscribe returns, yet the handler needs it to remove
        // itself. Sharing it on the heap lets the lambda be built first and read the value when
        // the menu comes.
        auto token = std::make_shared<engine::EventToken>();
        engine::Ref<GameManager> ref(gm);
        *token = gm->OnGameStateChanged.Subscribe([ref, token](GameState, GameState now) {
            GameManager* g = ref.Get();
            if (!g || now != GameState::Menu) return;
            // Unsubscribing comes first, so a return to the menu after the visit does not open the
            // factory again, even if the call below changes the state at once.
            g->OnGameStateChanged.Unsubscribe(*token);
            g->TestArcade();
        });
    });
}

} // namespace Game

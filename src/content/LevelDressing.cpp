/*
 * Attaches view helpers to objects that are already built: see-through switching, turning to the
 * camera, and draw sorting for cards. The helpers are wired to the events of the gameplay hub and
 * level controller, which are found through the GameManager singleton at the time of the call.
 * Where one of these is absent, the helper is still added but that link is left unset, so the
 * managers should exist first.
 */
#include "content/LevelDressing.h"

#include <vector>

#include "common/LookToCamera.h"
#include "common/SpriteSorter.h"
#include "common/TransparencyController.h"
#include "game/battle/CardController.h"
#include "game/battle/CardSortLink.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game::LevelDressing {

namespace {

// How much of a see-through object still shows.
constexpr float kSeeThroughAlpha = 0.3f;

GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}

// Null when there is no hub, or when its level controller is not a LevelController.
LevelController* Levels() {
    GameplayController* hub = Hub();
    return hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
}

} // namespace

// Works on a copy, so the art's own material stays opaque for everything else that uses it.
std::shared_ptr<engine::Material> SeeThroughMaterial(const engine::Material& art) {
    auto m = std::make_shared<engine::Material>(art);
    m->name = "SeeThrough";
    engine::Color c = art.color();
    c.a = kSeeThroughAlpha;
    m->SetColor(c);
    m->SetTransparent(true);
    return m;
}

TransparencyController* AddSeeThrough(engine::GameObject* root,
                                      const std::shared_ptr<engine::Material>& seeThrough,
                                      const std::shared_ptr<engine::Material>& shadow) {
    auto* t = root->AddComponent<TransparencyController>();
    std::vector<engine::MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    // Shadows are recognised by pointer, so the caller must pass the very material object the
    // shadow renderers share. They get no see-through swap.
    for (engine::MeshRenderer* r : renderers)
        if (r->sharedMaterial() != shadow) t->materialChanges.push_back({r, seeThrough});
    root->GetComponentsInChildren(t->labels, true);
    if (GameplayController* hub = Hub()) {
        t->gameplayStarted = &hub->OnGameplayStarted;
        // Looks the runner up on each call instead of storing it, so a player replaced later is
        // still found; gives nullptr while there is none.
        t->currentRunner = [] {
            LevelController* levels = Levels();
            return levels && levels->playerController ? levels->playerController->transform() : nullptr;
        };
    }
    return t;
}

void AddBillboard(engine::GameObject* go) {
    go->AddComponent<LookToCamera>();
}

// Call this once the card's sprites and labels are in place, since only renderers found now get a
// sorter. All the sorters share the one link on the root, through which they reach the card.
void AddCardSorting(engine::GameObject* cardRoot, CardController* card) {
    auto* link = cardRoot->AddComponent<CardSortLink>();
    link->card = card;
    GameplayController* hub = Hub();
    LevelController* levels = Levels();
    auto sort = [&](engine::Renderer* r) {
        auto* sorter = r->gameObject()->AddComponent<SpriteSorter>();
        sorter->renderer = r;
        sorter->cardController = link;
        if (hub) sorter->gameplayStarted = &hub->OnGameplayStarted;
        if (levels) sorter->levelLoaded = &levels->OnLevelLoaded;
    };
    std::vector<engine::SpriteRenderer*> sprites;
    cardRoot->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* r : sprites)
        sort(r);
    std::vector<engine::TextLabel*> labels;
    cardRoot->GetComponentsInChildren(labels, true);
    for (engine::TextLabel* r : labels)
        sort(r);
}

} // namespace Game::LevelDressing

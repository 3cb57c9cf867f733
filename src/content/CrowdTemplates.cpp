/*
 * Builds prefabs for the crowd's figures, and the slots they stand in, from the loaded content.
 * The constructor sets up the shared state and the layer pairs; Follower then returns a function
 * that builds one figure of a kind per call, with its body, colliders, model and animator. Figures
 * of a kind use one state machine, made when the first of them is built. AddCrowd works apart from
 * this: it gives the runner a controller and empty slot objects, but no figures.
 */
#include "content/CrowdTemplates.h"

#include <string>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "content/RoadLayers.h"
#include "game/battle/FollowersController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace Game {

using engine::AnimatorController;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Captured by the prefabs through a shared_ptr, so it outlives the CrowdTemplates while one of
// them remains. content is a bare pointer: the GameContent must outlive the prefabs, and its
// follower list must not change while they exist.
struct CrowdTemplates::Shared {
    const GameContent* content = nullptr;
    std::shared_ptr<engine::ArtKit> kit;
    // Per kind value: its state machine, made on first use.
    std::vector<std::shared_ptr<const AnimatorController>> controllers;

    // With duplicate entries for a kind the first one wins.
    const MonstersData::FollowerTemplate* TemplateOf(FollowerType type) const {
        for (const MonstersData::FollowerTemplate& t : content->monsters.generatedFollowers)
            if (t.followerData.type == type) return &t;
        return nullptr;
    }
    const std::shared_ptr<const AnimatorController>& ControllerOf(FollowerType type,
                                                                  const engine::CharacterLook& look);
};

namespace {

// The monsters' state machine: idle and run loops (a walk for "WalkBlend" kinds), two
// punches chosen by "PunchBlend", the fights' one-shots, the death and the victory dance.
std::shared_ptr<AnimatorController> MakeController(const engine::CharacterLook& look, std::string name) {
    using engine::ClipLibrary;
    engine::ClipParts parts = engine::CharacterBuilder::PartsFor(look);
    auto c = std::make_shared<AnimatorController>(std::move(name));
    // A crowd of one kind shares its poses: each figure poses from a clip time on a
    // 1/60 s step, evaluated once for all of them.
    c->poseTimeStep = 1.0f / 60.0f;
    for (const char* t : {"Win", "Idle", "Run", "Die", "Punch", "Swipe", "SwipeFlex", "FastSwipe", "Roar",
                          "LiftThrow", "Stomp", "DieQuick", "FightIdle"})
        c->AddTrigger(t);
    c->AddFloat("Blend");
    c->AddFloat("WalkBlend");
    c->AddFloat("PunchBlend");
    c->AddState("Idle", ClipLibrary::Idle(parts, 1.6f));
    c->AddState("Run", ClipLibrary::Run(parts, 0.5f));
    c->AddState("Walk", ClipLibrary::Walk(parts, 0.7f));
    c->AddState("Punch", ClipLibrary::Punch(parts, 0.6f));
    c->AddState("Smash", ClipLibrary::Attack(parts, 0.9f));
    c->AddState("FastSwipe", ClipLibrary::Punch(parts, 0.35f));
    c->AddState("Roar", ClipLibrary::Roar(parts, 1.5f));
    c->AddState("Stomp", ClipLibrary::Attack(parts, 0.9f));
    c->AddState("LiftThrow", ClipLibrary::Attack(parts, 1.1f));
    c->AddState("Die", ClipLibrary::Die(parts, 1.5f));
    c->AddState("DieQuick", ClipLibrary::Die(parts, 0.8f));
    c->AddState("Win", ClipLibrary::Win(parts, 1.0f));
    c->AddState("FightIdle", ClipLibrary::Idle(parts, 0.7f)); // a roadside attacker's bouncy stance
    c->SetDefaultState("Idle");
    c->AddAnyStateTransition("Idle").If("Idle").Duration(0.15f);
    // One trigger serves two gaits: "Run" with WalkBlend at 0 enters Run, with 1 it enters Walk.
    c->AddAnyStateTransition("Run").If("Run").Less("WalkBlend", 0.5f).Duration(0.15f);
    c->AddAnyStateTransition("Walk").If("Run").Greater("WalkBlend", 0.5f).Duration(0.15f);
    // ToSelf lets a new "Punch" trigger restart a punch that is still playing.
    c->AddAnyStateTransition("Punch").If("Punch").Less("PunchBlend", 0.5f).Duration(0.08f).ToSelf();
    c->AddAnyStateTransition("Smash").If("Punch").Greater("PunchBlend", 0.5f).Duration(0.08f).ToSelf();
    for (const char* s : {"FastSwipe", "Roar", "Stomp", "LiftThrow", "Win", "Die", "DieQuick", "FightIdle"})
        c->AddAnyStateTransition(s).If(s).Duration(0.1f);
    // These go back to Idle by themselves when their clip ends. Win, Die, DieQuick and FightIdle
    // are not in the list and hold until another trigger, so a dead figure does not stand up on
    // its own.
    for (const char* s : {"Punch", "Smash", "FastSwipe", "Roar", "Stomp", "LiftThrow"})
        c->AddTransition(s, "Idle").ExitTime(1.0f).Duration(0.15f);
    return c;
}

} // namespace

// Indexed by the kind's value: a first call for kind 5 grows an empty list to 6 and leaves entries
// 0 to 4 null until asked for. The look counts only on a kind's first call. The returned reference
// points into the vector, so a later call that grows it leaves the reference dangling.
const std::shared_ptr<const AnimatorController>&
CrowdTemplates::Shared::ControllerOf(FollowerType type, const engine::CharacterLook& look) {
    size_t i = static_cast<size_t>(type);
    if (controllers.size() <= i) controllers.resize(i + 1);
    if (!controllers[i])
        controllers[i] = MakeController(look, std::string(FollowerController::TypeName(type)));
    return controllers[i];
}

CrowdTemplates::CrowdTemplates(const GameContent& content, std::shared_ptr<engine::ArtKit> kit)
    : _shared(std::make_shared<Shared>()) {
    _shared->content = &content;
    _shared->kit = std::move(kit);
    // Followers meet roadside attackers (default layer) only; road objects are the runner's business.
    int follower = RoadLayers::LayerOf(RoadLayers::Follower);
    // Layers that do not come out above 0 are skipped: ignoring layer 0 would switch off the
    // default layer, and with it the attackers. Follower is in the list too, so crowd members do
    // not collide with each other.
    if (follower > 0)
        for (std::string_view other :
             {RoadLayers::Card, RoadLayers::Collectable, RoadLayers::MysteryGate, RoadLayers::Tutorial,
              RoadLayers::Platform, RoadLayers::Upgradable, RoadLayers::Obstacle, RoadLayers::Follower})
            if (int layer = RoadLayers::LayerOf(other); layer > 0)
                engine::Physics::IgnoreLayerCollision(follower, layer, true);
}

CrowdTemplates::~CrowdTemplates() = default;

engine::Prefab CrowdTemplates::Follower(FollowerType type) const {
    const MonstersData::FollowerTemplate* t = _shared->TemplateOf(type);
    // A kind without a template gives an empty prefab, which must be tested for before it is
    // called.
    if (!t) return {};
    std::shared_ptr<Shared> shared = _shared;
    return [shared, t](Transform* parent) {
        const FollowerData& data = t->followerData;
        GameObject* root =
            GameObject::Create("Follower " + std::string(FollowerController::TypeName(data.type)), parent);
        root->SetLayer(RoadLayers::LayerOf(RoadLayers::Follower));
        auto* f = root->AddComponent<FollowerController>();
        f->followerData = data;
        f->activationParticleScale = t->activationParticleScale;
        auto* body = root->AddComponent<engine::Rigidbody>();
        // The figure goes where code puts it; physics neither pushes it nor lets it fall.
        body->isKinematic = true;
        body->useGravity = false;
        f->body = body;
        engine::CharacterLook look = t->model.ToCharacterLook();
        engine::CharacterBuilder::Options options;
        options.name = "Model";
        engine::CharacterParts parts =
            engine::CharacterBuilder::Build(*shared->kit, look, root->transform(), options);
        auto* box = root->AddComponent<engine::BoxCollider>();
        // 1.6 radii is 80% of the diameter, and the centre at half height puts the bottom at the
        // root's origin. Radius 0.5 and height 2 give a box of 0.8 x 2 x 0.8 centred at y = 1.
        box->SetSize({parts.radius * 1.6f, parts.height, parts.radius * 1.6f});
        box->SetCenter({0, parts.height * 0.5f, 0});
        box->SetContinuous(true); // meets the roadside attackers' reach however long the frame
        f->rootCollider = box;
        if (parts.root) {
            f->follower = parts.root->transform();
            f->animator = parts.root->AddComponent<engine::Animator>(shared->ControllerOf(data.type, look));
            // Figures out of the view keep their states and events but skip their pose work.
            f->animator->cullingMode = engine::Animator::CullingMode::CullUpdateTransforms;
            auto* modelBox = parts.root->AddComponent<engine::BoxCollider>();
            modelBox->SetSize({parts.radius * 1.6f, parts.height, parts.radius * 1.6f});
            modelBox->SetCenter({0, parts.height * 0.5f, 0});
            // The same shape as the root box but off at first, so a new figure does not have two
            // live colliders in one place.
            modelBox->SetEnabled(false);
            f->modelCollider = modelBox;
        }
        return root;
    };
}

// The index is the kind's value, so kinds without a template keep their place: if kind 2 has none,
// entry 2 is empty and entry 3 is still kind 3.
std::vector<engine::Prefab> CrowdTemplates::FollowerPrefabs() const {
    std::vector<engine::Prefab> out(FollowerController::kFollowerTypeCount);
    for (int v = 0; v < FollowerController::kFollowerTypeCount; ++v)
        out[static_cast<size_t>(v)] = Follower(static_cast<FollowerType>(v));
    return out;
}

FollowersController* CrowdTemplates::AddCrowd(GameObject* runner, Transform* anchor) const {
    // A null runner gets nothing built, while a null anchor falls back to the runner itself.
    if (!runner) return nullptr;
    if (!anchor) anchor = runner->transform();
    auto* crowd = runner->AddComponent<FollowersController>();
    crowd->followerAnchor = anchor;
    const auto& slots = _shared->content->crowd.followerSlots;
    crowd->followerPositions.reserve(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        // Created under the anchor because the slot poses are local to it, so the slots move with
        // it. The content's order is kept, as it decides which slot fills first.
        GameObject* slot = GameObject::Create("FollowerPosition " + std::to_string(i), anchor);
        slot->transform()->SetLocalPositionAndRotation(slots[i].position,
                                                       engine::Quaternion::Euler(slots[i].rotation));
        crowd->followerPositions.push_back(slot->transform());
    }
    return crowd;
}

} // namespace Game

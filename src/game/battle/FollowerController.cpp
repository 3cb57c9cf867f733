/*
 * Drives one monster's animator, tweens, sounds and particles. Awake subscribes to the runner's
 * stop, continue and last-spline events, so a crowd monster idles, runs and wins without a direct
 * call; a monster placed on a platform drops these subscriptions. Triggers go through one helper
 * that tolerates a missing animator or parameter, and delayed effects are targeted at this
 * component. The falling and running spawns keep the caller's action in _arrived, move the model
 * and the root separately, and run the action once the model has settled.
 */
#include "game/battle/FollowerController.h"

#include <array>
#include <cctype>

#include "common/ParticlePool.h"
#include "game/battle/MonsterParticlePools.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "services/audio/AudioController.h"
#include "services/quality/GraphicQualityController.h"

namespace Game {

namespace {

// Indexed by the enumeration's value.
constexpr std::array<std::string_view, FollowerController::kFollowerTypeCount> kNames = {
    "Gearbot",
    "GearbotMerged",
    "Scalder",
    "ScalderMerged",
    "Fuzzlong",
    "FuzzlongMerged",
    "Bruton",
    "BrutonMerged",
    "Brawlo",
    "BrawloMerged",
    "Stickman",
    "Volter",
    "VolterMerged",
    "Stitcher",
    "StitcherMerged",
    "Tallmira",
    "TallmiraMerged",
    "Grinner",
    "GrinnerMerged",
    "Valkyra",
    "ValkyraMerged",
    "FireLion",
    "FireLionMerged",
    "Muffy",
    "MuffyMerged",
    "Bunbun",
    "BunbunMerged",
    "PudiPudi",
    "PudiPudiMerged",
    "Skelly",
    "SkellyMerged",
    "Tauren",
    "TaurenMerged",
    "Birdie",
    "BirdieMerged",
    "Mushmon",
    "MushmonMerged",
    "Turtle",
    "TurtleMerged",
    "None",
    "TrollDeer",
    "TrollDeerMerged",
    "MrClown",
    "MrClownMerged",
    "Wolfie",
    "WolfieMerged",
    "Rivetor",
    "RivetorMerged",
    "Emberox",
    "EmberoxMerged",
    "Jadessa",
    "JadessaMerged",
    "Webber",
    "WebberMerged",
    "Blue",
    "BlueMerged",
    "FuzzlongDiamondMerged",
    "VolterDiamondMerged",
    "ValkyraDiamondMerged",
    "BrutonDiamondMerged",
    "ScalderDiamondMerged",
    "JadessaDiamondMerged",
    "Blocky",
    "BlockyMerged",
    "Voidling",
    "VoidlingMerged",
    "Sidekid",
    "SidekidMerged",
    "Fizzwit",
    "FizzwitMerged",
    "Santa",
    "SantaMerged",
    "Stretcha",
    "StretchaMerged",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The length check also keeps b[i] in range, since the loop below runs to the length of a.
    if (a.size() != b.size()) return false;
    // Characters go through unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// The view points at a string literal, so a caller may keep it. 39 gives "None", while 74 fails
// IsValid and gives an empty view.
std::string_view FollowerController::TypeName(FollowerType type) {
    int v = static_cast<int>(type);
    return IsValid(v) ? kNames[static_cast<size_t>(v)] : std::string_view();
}

// The position of the match becomes the enum value, so kNames must stay in the enumeration's
// order. "None" also parses successfully, to 39, so true alone doesn't mean that a monster was
// named.
bool FollowerController::TryParseType(std::string_view name, FollowerType& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) {
            out = static_cast<FollowerType>(i);
            return true;
        }
    return false;
}

namespace {

using engine::Animator;
using engine::Ease;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

// Parameters of the monsters' state machines.
constexpr int kWin = Animator::StringToHash("Win");
// Set as a float, like WalkBlend and PunchBlend below; the other parameters are fired as triggers.
constexpr int kBlend = Animator::StringToHash("Blend");
constexpr int kIdle = Animator::StringToHash("Idle");
constexpr int kRun = Animator::StringToHash("Run");
constexpr int kDie = Animator::StringToHash("Die");
constexpr int kPunch = Animator::StringToHash("Punch");
constexpr int kFastSwipe = Animator::StringToHash("FastSwipe");
constexpr int kRoar = Animator::StringToHash("Roar");
constexpr int kLiftThrow = Animator::StringToHash("LiftThrow");
constexpr int kStomp = Animator::StringToHash("Stomp");
constexpr int kDieQuick = Animator::StringToHash("DieQuick");
constexpr int kWalkBlend = Animator::StringToHash("WalkBlend");
constexpr int kPunchBlend = Animator::StringToHash("PunchBlend");

MonsterParticlePools* Pools() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->monsterParticlePools : nullptr;
}

void PlaySound(AudioType type) {
    if (AudioController::Instance) AudioController::Instance->RequestAudio(type);
}

// The hub holds its camera controller under a more general type, hence the cast. If a link is
// missing or the type differs, the shake is skipped.
void ShakePlacementCamera(float intensity, float time, float vibro) {
    GameManager* gm = GameManager::Instance;
    auto* camera = gm && gm->gameplayController
                       ? dynamic_cast<CameraController*>(gm->gameplayController->cameraController)
                       : nullptr;
    if (camera) camera->ShakePlacementCamera(intensity, time, vibro);
}

void PlayPool(ParticlePool* pool, Transform* parent, float scale, bool resetParent) {
    if (pool) pool->Play(parent, scale, resetParent);
}

} // namespace

// Null at any missing link of the chain; callers then leave the monster under its present parent.
engine::Transform* FollowerController::ActiveLevelRoot() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->gameplayController) return nullptr;
    auto* levels = dynamic_cast<LevelController*>(gm->gameplayController->levelController);
    return levels && levels->activeLevel ? levels->activeLevel->transform() : nullptr;
}

void FollowerController::Awake() {
    if (GameManager::Instance && GameManager::Instance->useIPSafeMaterialsOnMonsters && renderer) {
        for (size_t i = 0; i < IPSafeMaterials.size(); ++i)
            renderer->SetSharedMaterial(static_cast<int>(i), IPSafeMaterials[i]);
    }
    // The callbacks capture this, so the tokens are kept for DisableAutoAnimations, which must run
    // before the component is gone.
    _lastSplineToken = PlayerController::OnEnteredLastSpline.Subscribe([this] { AnimateWin(); });
    _stoppedToken = PlayerController::OnPlayerStopped.Subscribe([this] { AnimateIdle(); });
    _continuedToken = PlayerController::OnPlayerContinued.Subscribe([this] { AnimateRun(); });
}

void FollowerController::Start() {
    GameManager* gm = GameManager::Instance;
    auto* monsters = gm && gm->gameplayController
                         ? dynamic_cast<MonstersManager*>(gm->gameplayController->monstersManager)
                         : nullptr;
    // Without a catalogue, power keeps the value it already had.
    if (monsters) power = monsters->GetPowerOfType(followerData.type);
    FollowerType t = followerData.type;
    // Only these three kinds get WalkBlend set; the others keep their animator's own value.
    if (t == FollowerType::Valkyra || t == FollowerType::ValkyraMerged ||
        t == FollowerType::ValkyraDiamondMerged)
        SetFloat(kWalkBlend, 1.0f);
}

void FollowerController::OnDestroy() {
    // Callbacks of the three stored tweens and of the model's tweens use this, so they are stopped
    // before the component goes away.
    KillPending();
    if (follower) Tweens::Kill(follower);
    DisableAutoAnimations();
}

void FollowerController::KillPending() {
    idleTween.Kill();
    runTween.Kill();
    winTween.Kill();
}

// A platform monster comes through here twice, at its spawn and again on destruction, so the
// tokens may already be unsubscribed.
void FollowerController::DisableAutoAnimations() {
    PlayerController::OnEnteredLastSpline.Unsubscribe(_lastSplineToken);
    PlayerController::OnPlayerStopped.Unsubscribe(_stoppedToken);
    PlayerController::OnPlayerContinued.Unsubscribe(_continuedToken);
}

void FollowerController::Trigger(int id) {
    // Recorded before the animator check, so lastTrigger() tells what was last asked for even if
    // no animator could play it.
    _lastTrigger = id;
    if (animator && animator->HasParameter(id)) animator->SetTrigger(id);
}

void FollowerController::SetFloat(int id, float value) {
    if (animator && animator->HasParameter(id)) animator->SetFloat(id, value);
}

void FollowerController::AnimateIdle() {
    Trigger(kIdle);
}
void FollowerController::AnimateRun() {
    Trigger(kRun);
}
void FollowerController::AnimateFastSwipe() {
    Trigger(kFastSwipe);
}
void FollowerController::AnimateQuickDeath() {
    Trigger(kDieQuick);
}
void FollowerController::AnimateLiftThrow() {
    Trigger(kLiftThrow);
}

void FollowerController::AnimateDie() {
    Trigger(kDie);
    Tweens::DelayedCall(0.65f, [] { PlaySound(AudioType::MonsterDie); }).SetTarget(this);
}

namespace {
// The upper bound of the integer Range is exclusive. A stored 2 gives Range(0, 3), so 0, 1 or 2; a
// missing or negative value gives 0.
float RandomPunchBlend() {
    int unlocked = Prefs::GetInt(PlayerPrefKeys::MonsterAnimationGift, 0);
    return static_cast<float>(engine::Random::Range(0, unlocked < 0 ? 1 : unlocked + 1));
}
} // namespace

void FollowerController::AnimatePunch() {
    // Chosen before the trigger fires, so the punch starts with its variant already set.
    SetFloat(kPunchBlend, RandomPunchBlend());
    Trigger(kPunch);
    Transform* root = transform();
    Tweens::DelayedCall(0.25f, [root] {
        if (MonsterParticlePools* p = Pools()) PlayPool(p->lightHitParticle, root, 1.0f, false);
    }).SetTarget(this);
}

void FollowerController::AnimateSwipe(bool bigFlash) {
    SetFloat(kBlend, 0.25f);
    SetFloat(kPunchBlend, RandomPunchBlend());
    // The swipe shares the Punch trigger with AnimatePunch and differs by its Blend value, its
    // later hit and its sound.
    Trigger(kPunch);
    Transform* root = transform();
    Tweens::DelayedCall(0.75f, [root, bigFlash] {
        PlaySound(AudioType::MonsterAttack);
        if (MonsterParticlePools* p = Pools()) {
            // The big flash is the light hit effect at seven times its scale; otherwise the heavy
            // hit effect plays at scale 1.
            if (bigFlash)
                PlayPool(p->lightHitParticle, root, 7.0f, false);
            else
                PlayPool(p->heavyHitParticle, root, 1.0f, false);
        }
    }).SetTarget(this);
}

void FollowerController::AnimateRoar(bool shake) {
    Trigger(kRoar);
    if (shake) Tweens::DelayedCall(1.1f, [] { ShakePlacementCamera(1.5f, 1.0f, 1.0f); }).SetTarget(this);
}

void FollowerController::AnimateStomp() {
    Trigger(kStomp);
    Transform* root = transform();
    // Dust and shake share one delayed call so that they coincide. The shake doesn't depend on the
    // pools and comes even when they are missing.
    Tweens::DelayedCall(0.7f, [root] {
        if (MonsterParticlePools* p = Pools()) PlayPool(p->stompParticle, root, 1.0f, false);
        ShakePlacementCamera(2.0f, 0.2f, 2.0f);
    }).SetTarget(this);
}

void FollowerController::AnimateWin() {
    // Moves still running on the root work in local coordinates, which mean something else once
    // the parent changes, so they are stopped first.
    Tweens::Kill(transform());
    if (Transform* level = ActiveLevelRoot()) transform()->SetParent(level, true);
    static constexpr float kBlends[3] = {0.0f, 0.5f, 1.0f};
    // Range(0, 3) yields 0, 1 or 2, always a valid index; 1, for example, gives a blend of 0.5.
    SetFloat(kBlend, kBlends[engine::Random::Range(0, 3)]);
    winTween.Kill();
    // The whole crowd hears the same event, and the random wait of up to 0.2 s keeps its members
    // from celebrating in step. Killing the earlier tween leaves one pending win at most.
    winTween =
        Tweens::DelayedCall(engine::Random::Range(0.0f, 0.2f), [this] { Trigger(kWin); }).SetTarget(this);
}

void FollowerController::AnimateSpawnOnPlatform(float forwardOffset) {
    if (follower) {
        // The model starts 2 lower and the relative move below brings it back: from a height of 0
        // it goes to -2, then up to 0 again. Completion finally sets height 0.1 and the forward
        // offset.
        follower->SetLocalPosition(follower->localPosition() - Vector3::up() * 2.0f);
        follower->SetLocalScale(Vector3::one() * 0.1f);
    }
    transform()->SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    PlaySpawnParticle(followerData.isMerged, followerData.isDiamondMerged);
    if (follower) {
        Transform* model = follower;
        Tweens::LocalMoveYTo(model, 2.0f, 0.3f).SetRelative().SetEase(Ease::OutBounce);
        // A platform monster grows to scale 2, whereas the crowd spawns stop at 1. The move ends
        // at 0.3 s and the scaling at 0.5 s, so the final position is set after both.
        Tweens::ScaleTo(model, 2.0f, 0.5f).SetEase(Ease::OutBounce).OnComplete([model, forwardOffset] {
            model->SetLocalPosition(Vector3::up() * 0.1f + Vector3::forward() * forwardOffset);
        });
    }
    // From here on the runner's stop, continue and last-spline events no longer animate a monster
    // that isn't in the crowd.
    DisableAutoAnimations();
    idleTween.Kill();
    idleTween = Tweens::DelayedCall(1.0f, [this] { AnimateIdle(); }).SetTarget(this);
}

void FollowerController::AnimateFallingSpawn(Vector3 targetPosition, std::function<void()> action) {
    Transform* root = transform();
    // Read once, so that the root's walk and the model's drift below follow the same mode.
    const bool inFront = RemoteConfigValues::spawnInFrontOfPlayer;
    if (inFront) {
        // Appears ahead of the runner, then walks back to its slot.
        if (Transform* runner = root->parent())
            root->SetPosition(runner->position() + Vector3::forward() * 3.0f);
        // The root reaches its slot after 1.1 + 1.0 = 2.1 s, but the action already runs at 0.6 s.
        // The caller therefore counts the monster as arrived while it is still walking.
        Tweens::LocalMoveXTo(root, targetPosition.x, 1.0f).SetDelay(1.1f);
        Tweens::LocalMoveZTo(root, targetPosition.z, 1.0f).SetDelay(1.1f);
    }
    _arrived = std::move(action);
    if (!follower) {
        // Matches the 0.1 s delay plus 0.5 s scaling of the path with a model, so the caller's
        // timing is the same either way.
        Tweens::DelayedCall(0.6f, [this] { Arrived(); }).SetTarget(this);
        return;
    }
    Transform* model = follower;
    // Lifted by 5 here and dropped by a relative -5 below, so the model lands at its starting
    // height, whatever that was.
    model->SetLocalPosition(model->localPosition() + Vector3::up() * 5.0f);
    model->SetLocalScale(Vector3::one() * 0.1f);
    if (!inFront) {
        // Both targets are measured from the starting depth. With z at 0, the model drifts to -1
        // between 0.5 and 0.8 s, then to 1 between 1.2 and 3.2 s.
        float z = model->localPosition().z;
        Tweens::LocalMoveZTo(model, z - 1.0f, 0.3f).SetDelay(0.5f);
        Tweens::LocalMoveZTo(model, z + 1.0f, 2.0f).SetDelay(1.2f);
    }
    Tweens::LocalMoveYTo(model, -5.0f, 0.5f).SetRelative().SetDelay(0.1f).SetEase(Ease::InQuad);
    // Ends together with the fall, at 0.6 s. Arrived comes last because its action may let the
    // crowd start a merge with this monster.
    Tweens::ScaleTo(model, 1.0f, 0.5f).SetDelay(0.1f).SetEase(Ease::OutBounce).OnComplete([this] {
        PlayActivationParticle();
        PlaySound(AudioType::MonsterSpawn);
        AnimateRun();
        Arrived();
    });
}

// The action is moved out and the field cleared before the call, so it runs at most once and may
// itself store a new one by starting another spawn. The explicit nullptr is needed because a
// moved-from std::function has an unspecified state.
void FollowerController::Arrived() {
    std::function<void()> action = std::move(_arrived);
    _arrived = nullptr;
    if (action) action();
}

void FollowerController::AnimateRunningSpawn(Vector3 targetPosition, std::function<void()> action) {
    Transform* root = transform();
    const bool inFront = RemoteConfigValues::spawnInFrontOfPlayer;
    PlaySpawnParticle(followerData.isMerged, followerData.isDiamondMerged);
    PlaySound(AudioType::MonsterMerge);
    _arrived = std::move(action);
    // Kept for RunningSpawnArrived, which places the root when there is no walk to the slot.
    _target = targetPosition;
    if (follower) {
        Transform* model = follower;
        model->SetLocalPosition(model->localPosition() - Vector3::up() * 2.0f);
        model->SetLocalScale(Vector3::one() * 0.1f);
        // The rise ends at 0.35 s and the scaling at 0.5 s, so arrival hangs on the scaling, the
        // later of the two.
        Tweens::LocalMoveYTo(model, 2.0f, 0.35f).SetRelative().SetEase(Ease::OutBack);
        Tweens::ScaleTo(model, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] {
            RunningSpawnArrived();
        });
    } else {
        Tweens::DelayedCall(0.5f, [this] { RunningSpawnArrived(); }).SetTarget(this);
    }
    // The walk lasts from 0.5 to 1.5 s, so it begins just as the action runs. The run animation
    // follows at 1.0 s.
    if (inFront) {
        Tweens::LocalMoveXTo(root, targetPosition.x, 1.0f).SetDelay(0.5f);
        Tweens::LocalMoveZTo(root, targetPosition.z, 1.0f).SetDelay(0.5f);
    }
    runTween.Kill();
    runTween = Tweens::DelayedCall(1.0f, [this] { AnimateRun(); }).SetTarget(this);
}

void FollowerController::RunningSpawnArrived() {
    // Clears whatever offset the rise left, so the model sits exactly on its root.
    if (follower) follower->SetLocalPosition(Vector3::zero());
    // When spawning in front, the root's walk is about to bring it to the slot and setting the
    // position here would skip it. Otherwise the root is placed now, before the action can read
    // its position.
    if (!RemoteConfigValues::spawnInFrontOfPlayer) transform()->SetLocalPosition(_target);
    Arrived();
}

void FollowerController::PlayActivationParticle() {
    if (GraphicQualityController::IsLow()) return;
    if (MonsterParticlePools* p = Pools())
        PlayPool(p->activationParticle, transform(), activationParticleScale, true);
}

void FollowerController::PlaySpawnParticle(bool isMerge, bool isDiamondMerge) {
    // Low quality drops the particles only; the callers still play their sounds.
    if (GraphicQualityController::IsLow()) return;
    if (MonsterParticlePools* p = Pools())
        PlayPool(p->SpawnPoolFor(isMerge, isDiamondMerge), transform(), 1.0f, false);
}

void FollowerController::Fly() {
    if (modelCollider) modelCollider->SetEnabled(true);
    if (!body) return;
    // A kinematic body ignores forces, so this has to come before the pushes below.
    body->isKinematic = false;
    body->useGravity = true;
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    Vector3 forward = transform()->forward();
    // A forward vector of almost no length can't be normalised meaningfully; the monster then gets
    // no backward push but still rises and spins.
    Vector3 back = forward.magnitude() < 0.00001f ? Vector3::zero() : -forward.normalized();
    body->AddForce(back * 250.0f, engine::ForceMode::Force);
    // A velocity change ignores mass, so every monster leaves the ground at the same speed, while
    // the backward push and the torque act less on heavier ones.
    body->AddForce(Vector3::up() * 4.0f, engine::ForceMode::VelocityChange);
    // The spin follows the side the monster faces: a forward.x of 0.3 gives a torque of -100, and
    // -0.3 gives 100.
    body->AddTorque(Vector3::right() * (-100.0f * (forward.x >= 0.0f ? 1.0f : -1.0f)),
                    engine::ForceMode::Force);
}

} // namespace Game

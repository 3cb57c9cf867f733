/*
 * Builds the runner's animation state machine in code and drives it through triggers and the Blend
 * value. Events for the last spline and for a new follower start the look-back and collect moves,
 * while other moves are fired by direct calls. Requests made while the component is inactive or
 * has no animator are dropped, not queued. State names, trigger names and the clip name asked for
 * by the walking check have to match what the builder sets up.
 */
#include "game/runner/PlayerAnimationController.h"

#include <string>

#include "common/ParticlePoolController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/RunChecker.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/core/Random.h"

namespace Game {

std::shared_ptr<engine::AnimatorController>
PlayerAnimationController::BuildController(const engine::ClipParts& parts) {
    using engine::ClipLibrary;
    auto c = std::make_shared<engine::AnimatorController>("Runner");
    for (const char* trigger :
         {"Walk", "Idle", "Win", "LookBack", "Collect", "Fail", "Hit", "ObstacleHit", "ObstacleHitDie"})
        c->AddTrigger(trigger);
    c->AddFloat("Blend");
    c->AddFloat("RunBlend", 1.0f);

    // The run clip is copied before it is renamed, so the library's own clip keeps its name.
    // IsWalking asks for "FastRun", so the two names must change together.
    auto run = std::make_shared<engine::AnimationClip>(*ClipLibrary::Run(parts, 0.5f));
    run->name = "FastRun";
    c->AddState("Idle", ClipLibrary::Idle(parts, 1.8f));
    c->AddState("Run", run).AddBehaviour<RunChecker>();
    // One collect move per "Blend" value: gifts unlock the later ones.
    const std::shared_ptr<engine::AnimationClip> collects[kCollectMoves] = {
        ClipLibrary::Win(parts, 0.6f),  ClipLibrary::Punch(parts, 0.5f),  ClipLibrary::Spawn(parts, 0.6f),
        ClipLibrary::Roar(parts, 0.8f), ClipLibrary::Attack(parts, 0.7f), ClipLibrary::Win(parts, 0.45f)};
    for (int i = 0; i < kCollectMoves; ++i)
        c->AddState("Collect" + std::to_string(i), collects[i]);
    c->AddState("LookBack", ClipLibrary::Walk(parts, 0.8f));
    c->AddState("Hit", ClipLibrary::Hit(parts, 0.4f));
    c->AddState("ObstacleHit", ClipLibrary::Hit(parts, 0.5f));
    c->AddState("Die", ClipLibrary::Die(parts, 1.5f));
    c->AddState("Win", ClipLibrary::Win(parts, 1.0f));
    c->SetDefaultState("Idle");

    // These transitions can start from whichever state is current, so a trigger interrupts a move
    // that is still playing.
    auto any = [&](const char* to, const char* trigger, float fade) {
        c->AddAnyStateTransition(to).If(trigger).Duration(fade);
    };
    any("Run", "Walk", 0.15f);
    any("Idle", "Idle", 0.2f);
    any("Win", "Win", 0.2f);
    any("Die", "Fail", 0.1f);
    any("Die", "ObstacleHitDie", 0.1f);
    any("Hit", "Hit", 0.05f);
    any("ObstacleHit", "ObstacleHit", 0.05f);
    for (int i = 0; i < kCollectMoves; ++i) {
        engine::AnimatorTransition& t = c->AddAnyStateTransition("Collect" + std::to_string(i));
        // ToSelf lets a second collect restart the same move while it is still playing.
        t.If("Collect").Duration(0.1f).ToSelf();
        // Each move owns the band of half a unit either side of its index: Blend 2 satisfies only
        // Collect2, from 1.5 to 2.5. The first band has no lower limit and the last no upper one,
        // so every value other than an exact border finds a move.
        if (i > 0) t.Greater("Blend", static_cast<float>(i) - 0.5f);
        if (i + 1 < kCollectMoves) t.Less("Blend", static_cast<float>(i) + 0.5f);
    }
    any("LookBack", "LookBack", 0.15f);
    // Short reactions return to the run; a card hit ends in idle (the runner has stopped).
    for (int i = 0; i < kCollectMoves; ++i)
        c->AddTransition("Collect" + std::to_string(i), "Run").ExitTime(1.0f).Duration(0.15f);
    c->AddTransition("LookBack", "Run").ExitTime(1.0f).Duration(0.2f);
    c->AddTransition("ObstacleHit", "Run").ExitTime(1.0f).Duration(0.15f);
    c->AddTransition("Hit", "Idle").ExitTime(1.0f).Duration(0.2f);
    return c;
}

void PlayerAnimationController::Start() {
    // Both events are static and their handlers capture this, so OnDestroy has to unsubscribe them
    // or they would call into a destroyed component.
    _lastSplineToken = PlayerController::OnEnteredLastSpline.Subscribe([this] { AnimateLookBack(); });
    _spawnedToken = FollowersController::OnNewFollowerSpawned.Subscribe([this] { AnimateCollect(); });
}

void PlayerAnimationController::OnDestroy() {
    PlayerController::OnEnteredLastSpline.Unsubscribe(_lastSplineToken);
    FollowersController::OnNewFollowerSpawned.Unsubscribe(_spawnedToken);
}

bool PlayerAnimationController::Shooting() const {
    return playerController && playerController->isShooting;
}

void PlayerAnimationController::Fire(int trigger) {
    if (isActive && playerAnimator) playerAnimator->SetTrigger(trigger);
}

void PlayerAnimationController::AnimateWalk() {
    if (!isActive || !playerAnimator) return;
    playerAnimator->SetTrigger(Walk);
    playerAnimator->SetFloat(RunBlend, Shooting() ? 0.0f : 1.0f);
}

void PlayerAnimationController::AnimateLookBack() {
    if (!isActive || !playerAnimator) return;
    // A collect still waiting to be consumed would otherwise pull the runner straight out of the
    // look-back, since its transition can start from any state.
    playerAnimator->ResetTrigger(Collect);
    playerAnimator->SetTrigger(LookBack);
}

void PlayerAnimationController::AnimateCollect() {
    if (!isActive || !playerAnimator) return;
    float blend = 0.0f;
    if (Shooting()) {
        blend = static_cast<float>(engine::Random::Range(0, 2));
    } else {
        const int gifts = Prefs::GetInt(PlayerPrefKeys::PlayerAnimationGift, 0);
        // Each gift widens the range by one, which brings later moves into play. A value beyond
        // the last move still plays that last move, because its band is open at the top.
        blend = static_cast<float>(engine::Random::Range(0, gifts + 3));
    }
    // Blend is set before the trigger because the collect transitions test both, and an old value
    // would pick the wrong move.
    playerAnimator->SetFloat(Blend, blend);
    playerAnimator->SetTrigger(Collect);
}

bool PlayerAnimationController::IsWalking() const {
    // True only for the run clip, so it turns false during a collect, hit or look-back move even
    // if the runner keeps moving.
    return playerAnimator && playerAnimator->IsPlaying("FastRun");
}

void PlayerAnimationController::PlayBadCollectParticle() {
    GameManager* gm = GameManager::Instance;
    auto* effects =
        gm && gm->gameplayController
            ? dynamic_cast<ParticlePoolController*>(gm->gameplayController->particlePoolController)
            : nullptr;
    // The effect is optional: without a game manager, a gameplay controller or a particle pool of
    // the expected type, nothing is played.
    if (!effects) return;
    engine::Transform* t = transform();
    effects->PlayBadCollectableActivateDrop(t->position() + engine::Vector3::up() * 0.5f, t->rotation(),
                                            1.0f);
}

} // namespace Game

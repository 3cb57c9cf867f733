#pragma once
// Drives the runner character's animation state machine through its named
// parameters. Every request does nothing while isActive is false.
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class AnimatorController;
struct ClipParts;
} // namespace engine

namespace Game {

class PlayerController;

class PlayerAnimationController : public engine::Component {
public:
    static constexpr int Walk = engine::Animator::StringToHash("Walk");
    static constexpr int Idle = engine::Animator::StringToHash("Idle");
    static constexpr int Win = engine::Animator::StringToHash("Win");
    static constexpr int LookBack = engine::Animator::StringToHash("LookBack");
    static constexpr int Collect = engine::Animator::StringToHash("Collect");
    static constexpr int Blend = engine::Animator::StringToHash("Blend");
    static constexpr int Fail = engine::Animator::StringToHash("Fail");
    static constexpr int Hit = engine::Animator::StringToHash("Hit");
    static constexpr int RunBlend = engine::Animator::StringToHash("RunBlend");
    static constexpr int ObstacleHit = engine::Animator::StringToHash("ObstacleHit");
    static constexpr int ObstacleHitDie = engine::Animator::StringToHash("ObstacleHitDie");
    // Collect moves the state machine holds ("Collect0".."Collect5", chosen by "Blend").
    static constexpr int kCollectMoves = 6;

    // The runner's state machine for a character with these parts: idle, the run
    // (clip "FastRun", carrying RunChecker), collect, look-back, hits, fail and win.
    static std::shared_ptr<engine::AnimatorController> BuildController(const engine::ClipParts& parts);

    engine::Animator* playerAnimator = nullptr;
    bool isActive = true;
    // The runner it animates (the shooting variant blends differently).
    PlayerController* playerController = nullptr;

    void AnimateIdle() { Fire(Idle); }
    void AnimateHit() { Fire(Hit); }
    void AnimateFail() { Fire(Fail); }
    void AnimateWin() { Fire(Win); }
    void AnimateWalk();
    void AnimateLookBack();
    void AnimateCollect();
    void AnimateObstacleHit() { Fire(ObstacleHit); }
    void AnimateObstacleHitDie() { Fire(ObstacleHitDie); }
    bool IsWalking() const;
    void PlayBadCollectParticle();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Fire(int trigger);
    bool Shooting() const;

    engine::EventToken _lastSplineToken, _spawnedToken;
};

} // namespace Game

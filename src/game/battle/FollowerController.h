#pragma once
// A monster of the runner mode: a member of the crowd, the monster of a card or
// a money platform, an enemy at the finish or a roadside attacker. It owns the
// monster's animation calls, its spawn choreographies, its sounds and effects
// and its power. This header also names every monster kind and holds the merge
// record each follower template carries.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class Collider;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace Game {

class FollowerController : public engine::Component {
public:
    // The numbers are stored in level records and the names are read from the remote
    // unlock order, so both are fixed. 39 is "no monster".
    enum class FollowerType : int32_t {
        Gearbot = 0,
        GearbotMerged = 1,
        Scalder = 2,
        ScalderMerged = 3,
        Fuzzlong = 4,
        FuzzlongMerged = 5,
        Bruton = 6,
        BrutonMerged = 7,
        Brawlo = 8,
        BrawloMerged = 9,
        Stickman = 10,
        Volter = 11,
        VolterMerged = 12,
        Stitcher = 13,
        StitcherMerged = 14,
        Tallmira = 15,
        TallmiraMerged = 16,
        Grinner = 17,
        GrinnerMerged = 18,
        Valkyra = 19,
        ValkyraMerged = 20,
        FireLion = 21,
        FireLionMerged = 22,
        Muffy = 23,
        MuffyMerged = 24,
        Bunbun = 25,
        BunbunMerged = 26,
        PudiPudi = 27,
        PudiPudiMerged = 28,
        Skelly = 29,
        SkellyMerged = 30,
        Tauren = 31,
        TaurenMerged = 32,
        Birdie = 33,
        BirdieMerged = 34,
        Mushmon = 35,
        MushmonMerged = 36,
        Turtle = 37,
        TurtleMerged = 38,
        None = 39,
        TrollDeer = 40,
        TrollDeerMerged = 41,
        MrClown = 42,
        MrClownMerged = 43,
        Wolfie = 44,
        WolfieMerged = 45,
        Rivetor = 46,
        RivetorMerged = 47,
        Emberox = 48,
        EmberoxMerged = 49,
        Jadessa = 50,
        JadessaMerged = 51,
        Webber = 52,
        WebberMerged = 53,
        Blue = 54,
        BlueMerged = 55,
        FuzzlongDiamondMerged = 56,
        VolterDiamondMerged = 57,
        ValkyraDiamondMerged = 58,
        BrutonDiamondMerged = 59,
        ScalderDiamondMerged = 60,
        JadessaDiamondMerged = 61,
        Blocky = 62,
        BlockyMerged = 63,
        Voidling = 64,
        VoidlingMerged = 65,
        Sidekid = 66,
        SidekidMerged = 67,
        Fizzwit = 68,
        FizzwitMerged = 69,
        Santa = 70,
        SantaMerged = 71,
        Stretcha = 72,
        StretchaMerged = 73,
    };
    static constexpr int kFollowerTypeCount = 74;

    // What a follower template is and what merging it produces.
    struct FollowerData {
        FollowerType type = FollowerType::None;
        FollowerType baseType = FollowerType::None;
        bool canMerge = false;
        bool isMerged = false;
        bool canDiamondMerge = false;
        bool isDiamondMerged = false;
        FollowerType mergedType = FollowerType::None;
        FollowerType diamondMergedType = FollowerType::None;
    };

    // The value's name ("ScalderMerged"); "" for a number outside the enumeration.
    static std::string_view TypeName(FollowerType type);
    // Parses a name, ignoring case; false (and out unchanged) for an unknown name.
    static bool TryParseType(std::string_view name, FollowerType& out);
    static bool IsValid(int value) { return value >= 0 && value < kFollowerTypeCount; }

    // Parts of the template.
    engine::Transform* follower = nullptr; // the model; spawns move and scale it
    engine::Animator* animator = nullptr;
    FollowerData followerData;
    engine::MeshRenderer* renderer = nullptr;
    std::vector<std::shared_ptr<engine::Material>> IPSafeMaterials;
    engine::Collider* rootCollider = nullptr;  // on the "Follower" layer
    engine::Collider* modelCollider = nullptr; // enabled only by Fly
    engine::Rigidbody* body = nullptr;
    int power = 0;
    engine::Tween idleTween, runTween, winTween;
    float activationParticleScale = 1.0f;

    // Slot of the crowd the follower stands in (-1 when it is not in a crowd); kept by
    // the crowd.
    int crowdSlot = -1;

    void AnimateIdle();
    void AnimateRun();
    void AnimateFastSwipe();
    void AnimateQuickDeath();
    void AnimateLiftThrow();
    // "Die", then the death sound after 0.65 s.
    void AnimateDie();
    // A punch picked by "PunchBlend" among the unlocked monster animations; a light hit after 0.25 s.
    void AnimatePunch();
    void AnimateSwipe(bool bigFlash);
    void AnimateRoar(bool shake);
    void AnimateStomp();
    // Leaves the runner for the level and celebrates.
    void AnimateWin();
    // Appears standing on a card, platform or stand, forwardOffset ahead of its centre.
    void AnimateSpawnOnPlatform(float forwardOffset);
    // Drops into its crowd slot; action runs once it has landed (0.6 s).
    void AnimateFallingSpawn(engine::Vector3 targetPosition, std::function<void()> action);
    // Rises from the ground as the product of a merge; action runs after 0.5 s.
    void AnimateRunningSpawn(engine::Vector3 targetPosition, std::function<void()> action);
    void PlayActivationParticle();
    void PlaySpawnParticle(bool isMerge, bool isDiamondMerge);
    void DisableAutoAnimations();
    // Knocked away by physics (a beaten roadside attacker).
    void Fly();

    // The trigger the current state machine last received (for tools and tests).
    int lastTrigger() const { return _lastTrigger; }
    // The active level's root transform, or nullptr outside a level.
    static engine::Transform* ActiveLevelRoot();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Trigger(int id);
    void SetFloat(int id, float value);
    void KillPending();
    void Arrived();
    void RunningSpawnArrived();

    engine::EventToken _lastSplineToken, _stoppedToken, _continuedToken;
    int _lastTrigger = 0;
    std::function<void()> _arrived;
    engine::Vector3 _target;
};

using FollowerType = FollowerController::FollowerType;
using FollowerData = FollowerController::FollowerData;

} // namespace Game

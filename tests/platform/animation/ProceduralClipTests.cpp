/*
 * Checks the poses that clips put on the figure's parts, both through a running Animator and by
 * sampling clips directly. The fixture tests step the world and compare transforms with the rest
 * pose, covering fades, layers, rebinding and missing part names. The last test needs no world: it
 * builds each library clip in its table, samples the channels into a map of poses by part and
 * measures how far these are from rest or from each other. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "AnimatorTestSupport.h"
#include "platform/animation/ClipLibrary.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

// Measures against the identity rotation, which is the rest of each fixture part because SetUp
// sets positions only.
float AngleFromRest(const Transform* t) {
    return Quaternion::Angle(t->localRotation(), Quaternion::identity());
}

// A tolerance of 0 asks for exact equality, used where a part must be put back precisely or not
// touched at all.
void ExpectVec(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Walk <-> Empty on the trigger "Stop", with an optional cross-fade.
std::shared_ptr<AnimatorController> WalkController(float fade = 0.0f) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Stop");
    c->AddState("Walk", ClipLibrary::Walk());
    c->AddState("Empty");
    c->AddTransition("Walk", "Empty").If("Stop").Duration(fade);
    return c;
}

using PoseMap = std::map<std::string, PartPose>;

// Channels that drive the same part write into one shared pose, so position, rotation and scale
// set by separate channels end up together.
PoseMap Sample(const AnimationClip& clip, float time) {
    PoseMap poses;
    for (const AnimationChannel& ch : clip.channels)
        ch.Apply(time, clip.length, poses[ch.part]);
    return poses;
}

// How far a pose is from rest: metres, degrees and scale factor summed.
float Deviation(const PartPose& p) {
    // Dividing by 90 brings angles to the size of the other terms: a turn of 45 degrees adds 0.5,
    // as much as a shift of half a metre.
    return p.position.magnitude() + Quaternion::Angle(p.rotation, Quaternion::identity()) / 90.0f +
           (p.scale - Vector3::one()).magnitude();
}

// Both maps must come from the same clip: at() throws if b lacks a part of a, and a part found
// only in b would go unnoticed.
float Difference(const PoseMap& a, const PoseMap& b) {
    float d = 0.0f;
    for (const auto& [part, pose] : a) {
        const PartPose& o = b.at(part);
        d += (pose.position - o.position).magnitude() + Quaternion::Angle(pose.rotation, o.rotation) / 90.0f +
             (pose.scale - o.scale).magnitude();
    }
    return d;
}

class ProceduralClipTest : public AnimatorFixture {};

} // namespace

TEST_F(ProceduralClipTest, WalkMovesTheNamedPartsAndAnEmptyStateReturnsThemToRest) {
    Animator* a = AddAnimator(WalkController());
    Frames(13); // about a quarter stride: the legs are near their widest swing

    EXPECT_GT(AngleFromRest(legL), 20.0f);
    EXPECT_GT(AngleFromRest(legR), 20.0f);
    EXPECT_GT(AngleFromRest(armL), 15.0f);
    // The legs swing opposite ways: one foot forward (+Z), the other back.
    float footL = (legL->localRotation() * Vector3::down()).z;
    float footR = (legR->localRotation() * Vector3::down()).z;
    // The product is negative only when the two feet lie on opposite sides of the hip.
    EXPECT_LT(footL * footR, 0.0f);
    EXPECT_GT(body->localPosition().y, 0.61f) << "the body bounces above its rest height";

    // Parts the controller never animates belong to the game code.
    head->SetLocalPosition({0.0f, 0.7f, 0.1f});
    Frames(3);
    ExpectVec(head->localPosition(), {0.0f, 0.7f, 0.1f}, 0.0f);

    a->SetTrigger("Stop");
    // The fade is 0 here, so a single frame has to bring the parts fully back to rest.
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Empty"));
    for (Transform* t : {legL, legR, armL, armR, body})
        EXPECT_FLOAT_EQ(AngleFromRest(t), 0.0f) << t->name();
    ExpectVec(body->localPosition(), {0.0f, 0.6f, 0.0f}, 0.0f);
    ExpectVec(legL->localPosition(), {-0.15f, 0.3f, 0.0f}, 0.0f);
}

TEST_F(ProceduralClipTest, CrossFadeBlendsOutOfThePreviousPose) {
    Animator* a = AddAnimator(WalkController(0.25f));
    // The fade of 0.25 s is 16 frames long. The checks below fall 1, 9 and 17 frames after the
    // trigger: barely begun, past the middle, and over.
    Frames(13);
    float swing = AngleFromRest(legL);
    a->SetTrigger("Stop");
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_GT(AngleFromRest(legL), 0.8f * swing) << "the pose fades instead of snapping to rest";
    Frames(8);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_LT(AngleFromRest(legL), 0.7f * swing);
    Frames(8);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FLOAT_EQ(AngleFromRest(legL), 0.0f);
}

TEST_F(ProceduralClipTest, UpperLayerOverridesTheChannelsItAnimatesByWeight) {
    auto c = WalkController();
    auto hold = AnimationClip::Create("ArmsForward", 1.0f, true);
    hold->AddConstant("ArmL", AnimationChannel::Property::Rotation, {-75.0f, 0.0f, 0.0f});
    c->AddLayer("Carry", 1.0f);
    // The last argument is the layer: 1 is the Carry layer added just above, while the Walk states
    // are on layer 0.
    c->AddState("Arms", hold, 1);
    Animator* a = AddAnimator(c);
    Frames(13);
    const Quaternion forward = Quaternion::Euler(-75.0f, 0.0f, 0.0f);
    EXPECT_LT(Quaternion::Angle(armL->localRotation(), forward), 0.01f);
    EXPECT_GT(AngleFromRest(legL), 20.0f) << "channels the layer does not animate come from below";
    EXPECT_GT(AngleFromRest(armR), 15.0f);

    a->speed = 0.0f; // hold the clip time while comparing weights
    a->SetLayerWeight(1, 0.0f);
    // A frame is still needed at speed 0, because a new weight reaches the transforms only when
    // the pose is applied again.
    Frames(1);
    Quaternion walkArm = armL->localRotation();
    a->SetLayerWeight(1, 0.5f);
    Frames(1);
    // At half weight the arm stands halfway between the walk pose and the held pose, so its angle
    // to the held pose is half of what it was at weight 0.
    EXPECT_NEAR(Quaternion::Angle(armL->localRotation(), forward), 0.5f * Quaternion::Angle(walkArm, forward),
                0.1f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_EQ(a->GetLayerIndex("Carry"), 1);
}

TEST_F(ProceduralClipTest, PosesAreRelativeToTheRestPoseCapturedAtBinding) {
    // Must come before the animator binds, since the scale found then becomes the rest scale that
    // the clip's own scale multiplies.
    body->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Spawn", ClipLibrary::Spawn());
    Animator* a = AddAnimator(c);
    Frames(1);
    EXPECT_LT(body->localScale().y, 0.1f);
    Frames(38); // past the 0.6 s clip
    // The clip ends at its normal size, which on this body means 2 and not 1.
    ExpectVec(body->localScale(), {2.0f, 2.0f, 2.0f});

    // Rebind puts the parts back at rest at once and captures rest again on next use.
    c->AddState("Walk", ClipLibrary::Walk());
    a->Play("Walk");
    Frames(13);
    a->Rebind();
    EXPECT_FLOAT_EQ(AngleFromRest(legL), 0.0f);
    ExpectVec(body->localPosition(), {0.0f, 0.6f, 0.0f}, 0.0f);
    // Moved after Rebind and before the next use, so this is the rest height to be captured. The
    // bounce must then sit just above 1.0; with the old rest it would stay near 0.6.
    body->SetLocalPosition({0.0f, 1.0f, 0.0f});
    a->Play("Walk");
    Frames(13);
    EXPECT_GT(body->localPosition().y, 1.01f);
    EXPECT_LT(body->localPosition().y, 1.2f);
}

TEST_F(ProceduralClipTest, MissingPartWarnsOnceAndTheOthersStillMove) {
    ClipParts parts;
    // No part of the figure has this name, and ArmL itself is no longer driven by the clip, so it
    // must stay at rest.
    parts.armL = "Wing";
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", ClipLibrary::Walk(parts));
    AddAnimator(c);
    Frames(13);
    // The part is missing on all 13 frames but reported once.
    EXPECT_EQ(Log::Count(Log::Level::Warning), 1);
    EXPECT_TRUE(Log::Contains("Wing", Log::Level::Warning));
    EXPECT_GT(AngleFromRest(legL), 20.0f);
    EXPECT_FLOAT_EQ(AngleFromRest(armL), 0.0f);
}

TEST(ClipLibraryTest, ClipsMoveTheirPartsLoopSeamlesslyAndStartOrEndAtRest) {
    using Builder = std::function<std::shared_ptr<AnimationClip>(const ClipParts&)>;
    // A true startsAtRest or endsAtRest is checked below; false only means that the end in
    // question is left unchecked.
    struct Case {
        const char* name;
        Builder build;
        bool loop;
        bool startsAtRest;
        bool endsAtRest;
    };
    const Case cases[] = {
        {"Idle", [](const ClipParts& p) { return ClipLibrary::Idle(p); }, true, false, false},
        {"Walk", [](const ClipParts& p) { return ClipLibrary::Walk(p); }, true, false, false},
        {"Run", [](const ClipParts& p) { return ClipLibrary::Run(p); }, true, false, false},
        {"CarryWalk", [](const ClipParts& p) { return ClipLibrary::CarryWalk(p); }, true, false, false},
        {"Win", [](const ClipParts& p) { return ClipLibrary::Win(p); }, true, false, false},
        {"Punch", [](const ClipParts& p) { return ClipLibrary::Punch(p); }, false, true, true},
        {"Attack", [](const ClipParts& p) { return ClipLibrary::Attack(p); }, false, true, true},
        {"Roar", [](const ClipParts& p) { return ClipLibrary::Roar(p); }, false, true, true},
        {"Hit", [](const ClipParts& p) { return ClipLibrary::Hit(p); }, false, true, true},
        {"Die", [](const ClipParts& p) { return ClipLibrary::Die(p); }, false, true, false},
        {"Spawn", [](const ClipParts& p) { return ClipLibrary::Spawn(p); }, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto clip = k.build(ClipParts{});
        EXPECT_EQ(clip->name, k.name);
        EXPECT_EQ(clip->loop, k.loop);
        ASSERT_FALSE(clip->channels.empty());

        float most = 0.0f;
        // 51 samples, including both ends of the clip.
        for (int i = 0; i <= 50; ++i)
            for (const auto& [part, pose] : Sample(*clip, clip->length * static_cast<float>(i) / 50.0f)) {
                float d = Deviation(pose);
                // Needed before the maximum: std::max(most, d) keeps most when d is NaN, so a
                // broken pose would otherwise slip through.
                ASSERT_TRUE(std::isfinite(d)) << part;
                most = std::max(most, d);
            }
        // The largest value of any single part at any sample; 0.05 is 5 cm of movement or a turn
        // of 4.5 degrees.
        EXPECT_GT(most, 0.05f) << "the clip visibly moves something";

        PoseMap first = Sample(*clip, 0.0f), last = Sample(*clip, clip->length);
        if (k.loop) {
            EXPECT_LT(Difference(first, last), 1e-3f) << "loops without a jump";
        }
        float startDeviation = 0.0f, endDeviation = 0.0f;
        for (const auto& [part, pose] : first)
            startDeviation += Deviation(pose);
        for (const auto& [part, pose] : last)
            endDeviation += Deviation(pose);
        if (k.startsAtRest) {
            EXPECT_LT(startDeviation, 1e-3f);
        }
        if (k.endsAtRest) {
            EXPECT_LT(endDeviation, 1e-3f);
        }

        // A figure without arms or legs gets no channels for them.
        ClipParts limbless;
        limbless.armL = limbless.armR = limbless.legL = limbless.legR = "";
        auto partial = k.build(limbless);
        for (const AnimationChannel& ch : partial->channels)
            EXPECT_FALSE(ch.part.empty());
    }

    // Die ends lying on its back and sunk below the floor.
    auto die = ClipLibrary::Die();
    PartPose end = Sample(*die, die->length).at("Body");
    EXPECT_NEAR(Quaternion::Angle(end.rotation, Quaternion::identity()), 85.0f, 0.5f);
    // Forward is +Z, so an up axis that points almost fully to -Z means the body has tipped over
    // backwards.
    EXPECT_LT((end.rotation * Vector3::up()).z, -0.9f);
    // The position is an offset from rest, not a height in the world.
    EXPECT_LT(end.position.y, -1.0f);
}

// Crowds: animators of one controller sharing evaluated poses at a clip-time
// step, and animators that leave their parts alone while nobody sees them.
// Poses, events and states must match animators that evaluate their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 64.0f; // exact, so clip times land on the steps
constexpr int kPunchBlend = Animator::StringToHash("PunchBlend");
constexpr int kRunBlend = Animator::StringToHash("RunBlend");
const char* const kParts[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// Run, idle and attack chosen by floats; a second layer waves an arm at half weight.
std::shared_ptr<AnimatorController> Follower(float poseTimeStep, bool overlay = false) {
    auto c = std::make_shared<AnimatorController>();
    c->poseTimeStep = poseTimeStep;
    c->AddFloat("RunBlend", 1.0f);
    c->AddFloat("PunchBlend", 0.0f);
    auto attack = ClipLibrary::Punch();
    attack->AddEvent(0.25f, "Impact");
    c->AddState("Run", ClipLibrary::Run());
    c->AddState("Idle", ClipLibrary::Idle());
    c->AddState("Attack", attack);
    c->AddState("Die", ClipLibrary::Die());
    c->AddAnyStateTransition("Attack").Greater("PunchBlend", 0.5f).Duration(0.125f);
    c->AddTransition("Attack", "Run").ExitTime(1.0f).Greater("RunBlend", 0.5f).Duration(0.125f);
    c->AddTransition("Attack", "Idle").ExitTime(1.0f).Less("RunBlend", 0.5f);
    c->AddTransition("Run", "Idle").Less("RunBlend", 0.5f).Duration(0.25f);
    c->AddTransition("Idle", "Run").Greater("RunBlend", 0.5f);
    if (overlay) {
        c->AddLayer("Wave", 0.5f);
        auto wave = AnimationClip::Create("Wave", 0.75f, true);
        wave->Swing("ArmR", Vector3::forward(), 60.0f);
        c->AddState("Wave", wave, 1);
    }
    return c;
}

struct Figure {
    GameObject* root;
    Animator* animator;
    int impacts = 0;
};

std::unique_ptr<Figure> MakeFigure(std::shared_ptr<const AnimatorController> controller, Vector3 at = {}) {
    auto f = std::make_unique<Figure>();
    f->root = GameObject::Create("Monster");
    f->root->transform()->SetPosition(at);
    auto child = [](const char* name, Transform* parent, Vector3 local) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(local);
        return go->transform();
    };
    Transform* body = child("Body", f->root->transform(), {0, 0.6f, 0});
    child("Head", body, {0, 0.5f, 0});
    child("ArmL", body, {-0.3f, 0.3f, 0});
    child("ArmR", body, {0.3f, 0.3f, 0});
    child("LegL", f->root->transform(), {-0.15f, 0.3f, 0});
    child("LegR", f->root->transform(), {0.15f, 0.3f, 0});
    f->animator = f->root->AddComponent<Animator>(std::move(controller));
    Figure* raw = f.get();
    f->animator->AddEventHandler("Impact", [raw](const AnimationEvent&) { ++raw->impacts; });
    return f;
}

Transform* Part(Transform* root, const char* name) {
    for (Transform* c : root->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = Part(c, name)) return t;
    }
    return nullptr;
}

// The local poses of a figure's parts, in a fixed order.
std::vector<float> Pose(const Figure& f) {
    std::vector<float> out;
    for (const char* name : kParts) {
        Transform* t = Part(f.root->transform(), name);
        Vector3 p = t->localPosition();
        Quaternion q = t->localRotation();
        Vector3 s = t->localScale();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
    }
    return out;
}

// Poses alike to within tolerance in every position, rotation and scale value.
void ExpectSamePose(const Figure& a, const Figure& b, const std::string& what, float tolerance = 1e-5f) {
    std::vector<float> pa = Pose(a), pb = Pose(b);
    for (size_t i = 0; i < pa.size(); ++i)
        ASSERT_NEAR(pa[i], pb[i], tolerance) << what << ", value " << i;
}

// The floats a follower's crowd sets on frame `frame`.
void Drive(Animator* a, int frame, int seed) {
    a->SetFloat(kRunBlend, (frame / 100 + seed) % 4 == 3 ? 0.0f : 1.0f);
    a->SetFloat(kPunchBlend, (frame / 24 + seed) % 7 == 0 ? 1.0f : 0.0f);
}

TEST(AnimatorCrowdTest, SharedPosesFollowOwnPosesThroughStatesFadesAndLayers) {
    struct Case {
        const char* what;
        bool overlay;
        int seed;
    };
    const Case cases[] = {
        {"one layer", false, 0}, {"one layer, other phase", false, 3}, {"two layers", true, 5}};
    for (const Case& c : cases) {
        World world;
        auto own = MakeFigure(Follower(0.0f, c.overlay));
        auto shared = MakeFigure(Follower(kFrame, c.overlay));
        auto other = MakeFigure(shared->animator->controller); // the second user of the shared poses
        for (int frame = 0; frame < 600; ++frame) {
            for (Figure* f : {own.get(), shared.get(), other.get()})
                Drive(f->animator, frame, c.seed);
            if (frame == 450)
                for (Figure* f : {own.get(), shared.get(), other.get()})
                    f->animator->CrossFade("Die", 0.25f); // ends and holds its last pose
            world.Frame(kFrame);
            const std::string at = std::string(c.what) + ", frame " + std::to_string(frame);
            // Exit times end states between frames, so clip times leave the steps:
            // a shared pose is then the own pose of at most half a step earlier or later.
            ExpectSamePose(*own, *shared, at, 0.04f);
            ExpectSamePose(*shared, *other, at);
            ASSERT_EQ(shared->animator->GetCurrentAnimatorStateInfo().nameHash,
                      own->animator->GetCurrentAnimatorStateInfo().nameHash)
                << at;
        }
        EXPECT_GT(own->impacts, 3) << c.what;
        EXPECT_EQ(shared->impacts, own->impacts) << c.what;
    }
}

TEST(AnimatorCrowdTest, SharedPoseIsTheOwnPoseAtTheClipTimeRoundedToTheStep) {
    // A step of three frames: a shared figure shows what an exact one shows at
    // the nearest multiple of the step, across the loop's end.
    World world;
    const float step = 3.0f * kFrame;
    auto controller = std::make_shared<AnimatorController>();
    controller->poseTimeStep = step;
    controller->AddState("Run", ClipLibrary::Run()); // 0.5 s, looping
    auto exact = std::make_shared<AnimatorController>();
    exact->AddState("Run", ClipLibrary::Run());
    auto shared = MakeFigure(controller);
    auto reference = MakeFigure(exact);
    const float start = 0.3f;
    shared->animator->Play("Run", 0, start);
    for (int frame = 1; frame <= 80; ++frame) {
        world.Frame(kFrame);
        double t = start * 0.5 + frame * static_cast<double>(kFrame);
        double local = std::fmod(t, 0.5);
        // The clip's last step is cut short by its end (0.5 s is no multiple of the step).
        double rounded = std::min(std::floor(local / step + 0.5) * step, 0.5);
        reference->animator->Play("Run", 0, static_cast<float>(rounded / 0.5));
        reference->animator->Advance(0.0f);
        ExpectSamePose(*shared, *reference, "frame " + std::to_string(frame));
    }
}

TEST(AnimatorCrowdTest, UnseenFiguresKeepTimeAndEventsAndPoseAgainOnceSeen) {
    World world;
    RenderWorld& render = world.AddSystem<RenderWorld>();
    (void)render;
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetTargetSize(640, 480);
    camera->transform()->SetEulerAngles({0, 180, 0}); // looking away from the crowd
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({0.5f, 0.5f, 0.5f}));

    auto own = MakeFigure(Follower(0.0f), {0, 0, 6});
    auto culled = MakeFigure(Follower(0.0f), {0, 0, 6});
    culled->animator->cullingMode = Animator::CullingMode::CullUpdateTransforms;
    for (Figure* f : {own.get(), culled.get()})
        Part(f->root->transform(), "Body")->gameObject()->AddComponent<MeshRenderer>(box);

    world.Frame(kFrame); // the first step poses
    const std::vector<float> first = Pose(*culled);
    for (int frame = 0; frame < 400; ++frame) {
        Drive(own->animator, frame, 0);
        Drive(culled->animator, frame, 0);
        world.Frame(kFrame);
        ASSERT_EQ(Pose(*culled), first) << "unseen, frame " << frame;
        ASSERT_EQ(culled->animator->GetCurrentAnimatorStateInfo().nameHash,
                  own->animator->GetCurrentAnimatorStateInfo().nameHash);
        ASSERT_EQ(culled->animator->GetCurrentAnimatorStateInfo().normalizedTime,
                  own->animator->GetCurrentAnimatorStateInfo().normalizedTime);
    }
    EXPECT_GE(own->impacts, 2);
    EXPECT_EQ(culled->impacts, own->impacts);

    // Turned to the crowd: the frame that sees it renders, the next one poses.
    camera->transform()->SetEulerAngles({0, 0, 0});
    world.Frame(kFrame);
    world.Frame(kFrame);
    ExpectSamePose(*own, *culled, "seen again");
}

} // namespace

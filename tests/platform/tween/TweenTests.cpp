/*
 * Drives the tween service through its public calls and checks the values, callbacks and handles
 * that result. A call on Tweens starts a tween and returns a handle, chained setters adjust it,
 * and the tween then moves when the service is updated. Advance and tweens.Update feed the service
 * exact steps, while Frames runs whole world frames, which also move Time and free destroyed
 * objects; tests that rely on either use Frames. Some handle calls act at once, between updates:
 * From, Complete, Restart and Kill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;
using tween_test::RotationAngle;
using TweenTest = tween_test::TweenWorld;

// --- time ------------------------------------------------------------------------------

TEST_F(TweenTest, DelayedCallsFollowGameTimeUnlessToldToUseRealTime) {
    // At 0.02, game time needs 100 real seconds to reach 2, so after 99 s only the real-time call
    // has fired. Both callbacks note unscaledTime, which puts them on one clock; -1 means not
    // fired.
    Time::SetTimeScale(0.02f);
    float gameFiredAt = -1, realFiredAt = -1;
    Tweens::DelayedCall(2.0f, [&] { gameFiredAt = Time::unscaledTime(); });
    Tweens::DelayedCall(
        2.0f, [&] { realFiredAt = Time::unscaledTime(); }, true);
    Frames(60 * 99); // 99 s of real time
    EXPECT_NEAR(realFiredAt, 2.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_LT(gameFiredAt, 0.0f);
    Frames(60 * 2);
    EXPECT_NEAR(gameFiredAt, 100.0f, 0.05f);
    EXPECT_NEAR(Time::time(), 101.0f * 0.02f, 1e-3f);
}

TEST_F(TweenTest, ZeroDelayFiresOnTheNextUpdateNeverSynchronously) {
    int fired = 0, nested = 0;
    Tweens::DelayedCall(0.0f, [&] {
        ++fired;
        // Started inside an update: waits for the following one.
        Tweens::DelayedCall(0.0f, [&] { ++nested; });
    });
    EXPECT_EQ(fired, 0);
    tweens.Update(0.0f, 0.0f); // even with time frozen
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(nested, 0);
    tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(nested, 1);
}

TEST_F(TweenTest, DelayPauseAndUnscaledUpdate) {
    float v = 0, u = 0;
    Tween t = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetDelay(0.5f).SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { u = x; }).SetUpdate(true).SetEase(Ease::Linear);
    tweens.Update(0.75f, 0.25f); // 0.25 s past the delay; real-time one 0.25 s in
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FLOAT_EQ(u, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(tweens.PlayingCount(), 1);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    // Only the game clock moves here, so u stays at the 0.75 it reached while t was paused.
    tweens.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_FLOAT_EQ(u, 0.75f);
    // Elapsed leaves out the delay: 1.25 s of game time ran while unpaused, less 0.5.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
}

// --- values and loops ---------------------------------------------------------------

TEST_F(TweenTest, ValueTypesReachTheirEndExactly) {
    float f = 0.1f;
    int i = 0;
    Vector3 p;
    Color c = Color::black();
    Quaternion q;
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 0.7f, 1.0f);
    Tweens::To(&i, 1000, 1.0f);
    Tweens::To([&] { return p; }, [&](Vector3 x) { p = x; }, Vector3(1, 2, 3), 1.0f);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color(0.2f, 0.4f, 0.6f, 0.5f), 1.0f);
    Tweens::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 90, 0), 1.0f);
    Advance(0.5f);
    EXPECT_EQ(i, 750); // OutQuad at half time, rounded
    EXPECT_NEAR(RotationAngle(q, Quaternion::Euler(0, 67.5f, 0)), 0.0f, 0.05f);
    Advance(0.5f);
    // Compared exactly: 0.1 + (0.7 - 0.1) may not round back to 0.7, so the end value itself has
    // to be written.
    EXPECT_EQ(f, 0.7f);
    EXPECT_EQ(i, 1000);
    EXPECT_EQ(p, Vector3(1, 2, 3));
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, LoopTypesEndWhereTheyShould) {
    struct Case {
        LoopType type;
        int loops;
        float mid; // value half-way through the second loop
        float end;
    };
    // All run linearly from 10 to 20 in loops of 1 s. At 1.5 s Restart is at 15 going up, Yoyo at
    // 15 coming down, and Incremental half-way from 20 to 30, ending after three loops at 10 + 3 *
    // 10 = 40.
    const Case cases[] = {
        {LoopType::Restart, 3, 15.0f, 20.0f},
        {LoopType::Yoyo, 2, 15.0f, 10.0f}, // a yoyo of 2 ends where it started
        {LoopType::Yoyo, 3, 15.0f, 20.0f},
        {LoopType::Incremental, 3, 25.0f, 40.0f}, // each loop adds the change again
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type) * 10 + k.loops);
        float v = 0;
        int steps = 0, completes = 0;
        Tweens::Value(10.0f, 20.0f, 1.0f, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .SetLoops(k.loops, k.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Advance(1.5f);
        EXPECT_FLOAT_EQ(v, k.mid);
        // Runs to the end and 0.25 s beyond, so an extra step or a second OnComplete would be
        // counted.
        Advance(static_cast<float>(k.loops) - 1.5f + 0.25f);
        EXPECT_FLOAT_EQ(v, k.end);
        EXPECT_EQ(steps, k.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCrossSeveralLoopsInOneStep) {
    float v = 0;
    int steps = 0;
    Tween t = Tweens::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnStepComplete([&] { ++steps; });
    // 1.625 s is three loops of 0.5 s and 0.125 s of the fourth, a quarter of it. OnStepComplete
    // must fire for each loop crossed, not once per update.
    tweens.Update(1.625f, 1.625f);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeFromAndControl) {
    float v = 1.0f;
    auto get = [&] { return v; };
    auto set = [&](float x) { v = x; };
    Tweens::To(get, set, 2.0f, 1.0f).SetRelative();
    Advance(1.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);

    Tween from = Tweens::To(get, set, 10.0f, 1.0f).From(); // applied at once, back to 3
    EXPECT_FLOAT_EQ(v, 10.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_FALSE(from.IsActive());

    int completes = 0;
    Tween kept = Tweens::To(get, set, 5.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; });
    // Complete jumps to the end and fires OnComplete, which is the first of the two counted; the
    // replay gives the second.
    kept.Complete();
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_TRUE(kept.IsActive());
    kept.Restart();
    EXPECT_FLOAT_EQ(v, 3.0f); // its captured start
    Advance(1.0f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(completes, 2);
    kept.Kill(false);
    EXPECT_FALSE(kept.IsActive());
}

// --- handles, targets and callbacks ------------------------------------------------------

TEST_F(TweenTest, StaleHandlesAreInert) {
    float a = 0, b = 0;
    Tween old = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float x) { a = x; });
    Advance(0.25f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old);
    // The next tween reuses the freed slot.
    Tween fresh = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { b = x; }).SetEase(Ease::Linear);
    // These calls must not reach the new tween in the same slot, so a handle has to tell one user
    // of a slot from the next. The OnComplete given here would set a to -1 if it ran.
    old.Kill();
    old.Pause();
    old.SetLoops(5).SetEase(Ease::InBack).OnComplete([&] { a = -1; }).Complete();
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh.IsPlaying());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(old.Elapsed(), 0.0f);
    // A default-made handle refers to no tween and takes the same calls.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsPlaying());
}

TEST_F(TweenTest, KillingATransformsTweensLeavesOtherTargetsRunning) {
    GameObject* go = GameObject::Create("box");
    Transform* tr = go->transform();
    struct Material {
        Color color;
    } material;
    int killed = 0;
    Tweens::MoveTo(tr, Vector3(1, 0, 0), 1.0f).OnKill([&] { ++killed; });
    Tweens::ScaleTo(tr, 2.0f, 1.0f).OnKill([&] { ++killed; });
    // A tween made from lambdas has no object to be found by, so SetTarget names one; the address
    // of a plain struct will do.
    Tween paint =
        Tweens::To([&] { return material.color; }, [&](Color c) { material.color = c; }, Color::red(), 1.0f)
            .SetTarget(&material);
    Tween tagged = Tweens::DelayedCall(5.0f, [] {}).SetId("later");
    EXPECT_TRUE(Tweens::IsTweening(tr));
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_EQ(killed, 2);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_TRUE(Tweens::IsTweening(&material));
    EXPECT_TRUE(paint.IsPlaying());
    EXPECT_EQ(Tweens::KillById("sooner"), 0);
    EXPECT_EQ(Tweens::KillById("later"), 1);
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    // One frame more than 1 s, so that rounding in the summed steps does not leave the tween short
    // of its end.
    Frames(61);
    EXPECT_EQ(material.color, Color::red());
    // The move was killed before the first update, so it never wrote a position.
    EXPECT_EQ(tr->position(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, CallbacksMayStartKillAndRestartTweens) {
    std::vector<std::string> log;
    float v = 0;
    // OnComplete chains a new tween; OnUpdate kills its own tween half-way.
    Tweens::Value(0.0f, 1.0f, 0.25f, [&](float x) { v = x; }).OnComplete([&] {
        log.push_back("first done");
        Tween self;
        self = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
        // The handle is captured by value because self is a local that is gone when the callback
        // runs. log and v belong to the test and outlive it.
        self.OnUpdate([&log, &v, self]() mutable {
            if (v >= 0.5f) self.Kill();
        });
        self.OnKill([&] { log.push_back("second killed at " + std::to_string(v)); });
    });
    Advance(2.0f);
    // Steps of 0.125 land exactly on 0.5, hence the text 0.500000 from to_string.
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second killed at 0.500000"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // A tween restarted from its own OnComplete plays again instead of dying.
    int completes = 0;
    Tween again = Tweens::DelayedCall(0.25f, [] {});
    again.OnComplete([&completes, again]() mutable {
        // Restarts after the first and second completion; the third lets the tween end.
        if (++completes < 3) again.Restart();
    });
    Advance(1.0f);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(again.IsActive());

    // KillAll from inside a callback stops everything, itself included.
    int ran = 0;
    // Fires in the first step of 0.125 s, before either of the others is due.
    Tweens::DelayedCall(0.1f, [&] { Tweens::KillAll(); });
    Tweens::DelayedCall(0.2f, [&] { ++ran; });
    Tweens::Value(0.0f, 1.0f, 5.0f, [&](float) { ++ran; }).SetDelay(0.3f);
    Advance(1.0f);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithCompleteAppliesTheEndAndFiresBothCallbacks) {
    std::vector<std::string> log;
    float v = 0;
    Tween t = Tweens::Value(0.0f, 4.0f, 1.0f, [&](float x) {
                  v = x;
              }).OnComplete([&] {
                    log.push_back("complete");
                }).OnKill([&] { log.push_back("kill"); });
    Advance(0.25f);
    // Acts without an update: v goes from 4 * 0.4375 = 1.75 straight to 4, and OnComplete runs
    // before OnKill.
    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

// --- transforms ----------------------------------------------------------------------

TEST_F(TweenTest, MovesScalesAndSingleAxesCompose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    Transform* t = GameObject::Create("child", parent->transform())->transform();
    // Each single-axis tween writes its own axis and leaves the others, so x and y can run
    // together on one position.
    Tweens::LocalMoveXTo(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveYTo(t, 1.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Tweens::ScaleTo(t, 3.0f, 1.0f);
    Tweens::ScaleZTo(t, 0.5f, 1.0f); // runs after ScaleTo in the same update: z wins
    Advance(0.5f);
    EXPECT_EQ(t->localPosition(), Vector3(1.0f, 0.5f, 0.0f));
    Advance(0.5f);
    EXPECT_EQ(t->localPosition(), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(t->position(), Vector3(12.0f, 1.0f, 0.0f));
    EXPECT_EQ(t->localScale(), Vector3(3.0f, 3.0f, 0.5f));
    // Two hops of height 2 in 1 s take 0.5 s each, so the first peaks at 0.25 s.
    Tweens::JumpTo(parent->transform(), Vector3(10, 0, 4), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveTo(t, Vector3(0, 0, 5), 1.0f); // applied after the parent's jump in each update
    Advance(0.25f);
    EXPECT_NEAR(parent->transform()->position().y, 2.0f, 1e-5f); // top of the first hop
    Advance(0.75f);
    EXPECT_EQ(parent->transform()->position(), Vector3(10, 0, 4));
    EXPECT_EQ(t->position(), Vector3(0, 0, 5)); // world target, whatever the parent did
}

TEST_F(TweenTest, RollFrom0To720TurnsTwiceWhileShortestDoesNotTurn) {
    Transform* wheel = GameObject::Create("wheel")->transform();
    Transform* other = GameObject::Create("other")->transform();
    Tweens::LocalRotateTo(wheel, Vector3(0, 0, 720), 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    // Without Beyond360 only the final orientation counts, and 720 degrees is the same as no turn.
    Tweens::LocalRotateTo(other, Vector3(0, 0, 720), 1.0f).SetEase(Ease::Linear);
    float turned = 0;
    Quaternion last = wheel->localRotation();
    for (int i = 1; i <= 64; ++i) {
        tweens.Update(1.0f / 64.0f, 1.0f / 64.0f);
        // Angle gives the smaller angle between two rotations, so the turn is summed in steps of
        // 720 / 64 = 11.25 degrees; comparing just start and end would give 0.
        turned += RotationAngle(last, wheel->localRotation());
        last = wheel->localRotation();
        const float expected = 720.0f * static_cast<float>(i) / 64.0f;
        ASSERT_LT(RotationAngle(wheel->localRotation(), Quaternion::Euler(0, 0, expected)), 0.05f) << i;
        EXPECT_LT(RotationAngle(other->localRotation(), Quaternion::identity()), 0.05f);
    }
    EXPECT_NEAR(turned, 720.0f, 0.5f);

    // Adding a turn about the object's own up axis from a tilted start.
    Transform* deco = GameObject::Create("deco")->transform();
    deco->SetLocalRotation(Quaternion::Euler(30, 0, 0));
    Tweens::LocalRotateTo(deco, Vector3(0, 90, 0), 1.0f, RotateMode::AddSelf).SetEase(Ease::Linear);
    Advance(1.0f);
    // Multiplying on the right applies the 90 degrees about the object's own tilted axis; the
    // other order would use the parent's.
    EXPECT_LT(RotationAngle(deco->localRotation(), Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 90, 0)),
              0.05f);
}

TEST_F(TweenTest, TweensOnADestroyedTransformStopSilently) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->transform();
    int callbacks = 0;
    // Counts completion and kill alike, as neither may fire when the target is destroyed.
    Tween move = Tweens::MoveTo(t, Vector3(5, 0, 0), 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    Tween punch = Tweens::PunchScale(t, Vector3::one(), 1.0f);
    float other = 0;
    // Touches no transform, so only SetTarget ties it to the object. Left running it would reach 1
    // after 0.5 s, and the 10 frames before the destroy cover about 0.17 s.
    Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { other = v; }).SetTarget(t); // linked by target
    Frames(10);
    Object::Destroy(go);
    Frames(120); // the object is freed at the end of the first of these frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_LT(other, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    GameObject* dying = GameObject::Create("dying");
    Object::Destroy(dying); // freed at the end of the frame; dead at once
    EXPECT_FALSE(Tweens::MoveTo(dying->transform(), Vector3::one(), 1.0f).IsActive()); // inert handle
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactly) {
    Transform* t = GameObject::Create("truck")->transform();
    t->SetLocalScale(Vector3(1, 1, 1));
    Tweens::PunchScale(t, Vector3(0.1f, 0.1f, 0.3f), 1.0f, 4, 1.0f);
    float hi = 1, lo = 1;
    int crossings = 0;
    float prev = 0;
    for (int i = 0; i < 64; ++i) {
        // 1/64 is exact in binary, so 64 steps add up to exactly 1 s and the punch ends on the
        // last one.
        tweens.Update(1.0f / 64.0f, 1.0f / 64.0f);
        float z = t->localScale().z - 1.0f;
        hi = std::max(hi, z + 1), lo = std::min(lo, z + 1);
        if ((prev > 0 && z < 0) || (prev < 0 && z > 0)) ++crossings;
        // Keeps the last non-zero offset, so a step that lands on 0 between two swings does not
        // hide the crossing.
        if (z != 0.0f) prev = z;
        // The punch is 0.1 on x and 0.3 on z, so x moves a third as far.
        EXPECT_NEAR(t->localScale().x - 1.0f, z / 3.0f, 1e-5f); // one shape on every axis
    }
    EXPECT_GT(hi, 1.2f);
    EXPECT_LT(lo, 0.85f); // elasticity 1 swings back past the start
    EXPECT_GE(crossings, 6);
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));

    Tweens::PunchPosition(t, Vector3(0, 1, 0), 1.0f, 3, 0.0f);
    float below = 0;
    for (int i = 0; i < 64; ++i) {
        tweens.Update(1.0f / 64.0f, 1.0f / 64.0f);
        below = std::min(below, t->localPosition().y);
    }
    EXPECT_GE(below, 0.0f); // elasticity 0 never swings past the start
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, ShakeIsBoundedDeterministicAndEndsAtTheStart) {
    auto run = [](uint32_t seed, bool fadeOut, float* maxEarly, float* maxLate) {
        // Each run gets a fresh world with the given seed, so two runs with one seed start from
        // the same random state.
        World w(seed);
        Transform* t = GameObject::Create("deco")->transform();
        t->SetLocalPosition(Vector3(1, 2, 3));
        Tweens::ShakePosition(t, 1.0f, Vector3(0.5f, 0.5f, 0.0f), 10, 90.0f, fadeOut);
        std::vector<Vector3> path;
        *maxEarly = *maxLate = 0;
        // The first 30 steps feed maxEarly and the rest maxLate, which lets the caller see whether
        // the shake dies down.
        for (int i = 0; i < 100; ++i) {
            // Asks for the service again because the fixture's tweens member refers to the one
            // from the fixture's world, made before this one.
            Tweens::Service()->Update(0.01f, 0.01f);
            if (i == 99) Tweens::Service()->Update(0.001f, 0.001f); // past the end despite rounding
            Vector3 d = t->localPosition() - Vector3(1, 2, 3);
            EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
            EXPECT_EQ(d.z, 0.0f);
            (i < 30 ? *maxEarly : *maxLate) = std::max(i < 30 ? *maxEarly : *maxLate, d.magnitude());
            path.push_back(t->localPosition());
        }
        EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
        return path;
    };
    float early = 0, late = 0, e2 = 0, l2 = 0;
    auto a = run(7, true, &early, &late);
    auto b = run(7, true, &e2, &l2);
    auto c = run(8, true, &e2, &l2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early); // fading out
    // Without fading, the shake is still strong in the late steps.
    run(7, false, &early, &late);
    EXPECT_GT(late, 0.2f);
}

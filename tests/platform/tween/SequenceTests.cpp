/*
 * Builds sequences out of tweens, steps the service by hand or through world frames, and checks
 * which values and callbacks come out at which time. A child is created like any other tween and
 * then handed to Append, Join or Insert. From there the sequence drives it: its own handle can
 * still be asked for its state but no longer pauses or kills it. A child has to be added before it
 * has started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"

using namespace engine;
using SequenceTest = tween_test::TweenWorld;

namespace {
// Records "name@time" with the time of the service update that fired it.
struct Timeline {
    // Set by the test before each update, since nothing here reads a clock.
    float now = 0.0f;
    std::vector<std::string> events;
    void Mark(const char* name) {
        // to_string gives six decimals, so 0.25 becomes "0.250000" and four characters keep
        // "0.25". This holds for times below 10.
        events.push_back(std::string(name) + "@" + std::to_string(now).substr(0, 4));
    }
};
} // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksAtExactTimes) {
    Timeline tl;
    float a = 0, b = 0, c = 0;
    auto value = [&](float& out, float duration, const char* name) {
        return Tweens::Value(0.0f, 1.0f, duration, [&out](float v) { out = v; })
            .SetEase(Ease::Linear)
            .OnStart([&tl, name] { tl.Mark((std::string(name) + " start").c_str()); })
            .OnComplete([&tl, name] { tl.Mark(name); });
    };
    // Before the prepend A runs 0 to 1, C 0.5 to 1 (0.25 plus its delay) and the whole lasts 1.5.
    // cb0 is inserted after PrependInterval, so it stays at 0 instead of moving by 0.5.
    Sequence seq = Tweens::Sequence()
                       .Append(value(a, 1.0f, "A"))                        // 0.5 .. 1.5 after the prepend
                       .Join(value(b, 0.5f, "B"))                          // 0.5 .. 1.0
                       .AppendCallback([&] { tl.Mark("cb1"); })            // 1.5
                       .Insert(0.25f, value(c, 0.5f, "C").SetDelay(0.25f)) // 1.0 .. 1.5
                       .AppendInterval(0.5f)                               // to 2.0 after the prepend
                       .AppendCallback([&] { tl.Mark("cb2"); })            // 2.0
                       .PrependInterval(0.5f)                              // everything 0.5 later
                       .InsertCallback(0.0f, [&] { tl.Mark("cb0"); })      // 0.0
                       .OnComplete([&] { tl.Mark("sequence"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    // Twelve steps reach 3 s, one second past the end, so a callback fired twice or late would
    // show up in the list.
    for (int i = 1; i <= 12; ++i) {
        tl.now = i * 0.25f;
        tweens.Update(0.25f, 0.25f);
        if (i == 3) { // 0.75 s
            EXPECT_FLOAT_EQ(a, 0.25f);
            EXPECT_FLOAT_EQ(b, 0.5f);
            EXPECT_FLOAT_EQ(c, 0.0f);
        }
        if (i == 5) { // 1.25 s
            EXPECT_FLOAT_EQ(a, 0.75f);
            EXPECT_FLOAT_EQ(b, 1.0f);
            EXPECT_FLOAT_EQ(c, 0.5f);
        }
    }
    // Children run in order of their start time within one update.
    EXPECT_EQ(tl.events,
              (std::vector<std::string>{"cb0@0.25", "A start@0.50", "B start@0.50", "B@1.00", "C start@1.00",
                                        "A@1.50", "C@1.50", "cb1@1.50", "cb2@2.00", "sequence@2.00"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenAndChildrenIgnoreDirectControl) {
    Transform* t = GameObject::Create("panel")->transform();
    int childKills = 0;
    Tween move = Tweens::LocalMoveXTo(t, 1.0f, 1.0f).OnKill([&] { ++childKills; });
    Tween scale = Tweens::ScaleTo(t, 2.0f, 1.0f).OnKill([&] { ++childKills; });
    // The sequence gets the target itself, so Kill(t) finds one tween, and both children still
    // report their own OnKill.
    Sequence seq = Tweens::Sequence().Append(move).Append(scale).SetTarget(t);
    tweens.Update(0.5f, 0.5f);
    move.Kill(); // belongs to the sequence
    move.Pause();
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_FALSE(scale.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 1); // children are not counted on their own
    EXPECT_EQ(Tweens::Kill(t), 1);       // the sequence, found by its own target
    EXPECT_EQ(childKills, 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(seq.IsActive());
    const float x = t->localPosition().x;
    Advance(2.0f);
    EXPECT_EQ(t->localPosition().x, x);
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndYoyoEndsAtTheStart) {
    float v = 0;
    int calls = 0, steps = 0;
    Tweens::Sequence()
        .Append(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::Value(1.0f, 3.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; });
    Advance(2.5f, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f); // second pass, back in the first tween
    Advance(1.5f, 0.25f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(steps, 2);

    // Kept alive after completing, a sequence restarts from its start values.
    int kept = 0;
    Sequence again = Tweens::Sequence()
                         .Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }))
                         .AppendCallback([&] { ++kept; })
                         .SetAutoKill(false);
    Advance(1.0f);
    EXPECT_TRUE(again.IsComplete());
    // Restart puts the start values back at once, so v is 0 before the next update.
    again.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(kept, 2);
    // SetAutoKill(false) keeps the finished sequence alive, and the count of 0 expected at the end
    // needs it gone.
    again.Kill();

    Transform* t = GameObject::Create("card")->transform();
    Tweens::Sequence()
        .Append(Tweens::LocalMoveYTo(t, 1.0f, 0.5f))
        .Append(Tweens::ScaleTo(t, 0.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    Advance(1.0f);
    EXPECT_EQ(t->localScale(), Vector3::zero());
    // The second pass runs backwards: the scale grows back to one first, then the move returns to
    // 0.
    Advance(1.0f);
    EXPECT_EQ(t->localPosition(), Vector3::zero());
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedSequencesDestroyedTargetsAndRejectedChildren) {
    Tween started = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    // One update is enough to start this tween, which is what makes the outer sequence refuse it
    // below.
    tweens.Update(0.1f, 0.1f);
    Transform* doomed = GameObject::Create("doomed")->transform();
    float v = 0;
    Sequence inner =
        Tweens::Sequence()
            .Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear))
            .Append(Tweens::MoveTo(doomed, Vector3::one(), 0.5f));
    bool done = false;
    Sequence outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).Append(started).OnComplete(
        [&] { done = true; });
    // The interval of 0.5 plus the inner sequence's 1.0; a third child of 1 s would have made it
    // 2.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f); // `started` had begun: refused
    EXPECT_TRUE(started.IsPlaying());
    Object::Destroy(doomed->gameObject());
    // Whole frames are used because the destroyed object is freed at the end of one. The 2 s run
    // past the 1.5 s sequence, which still completes although a child has lost its target.
    for (int i = 0; i < 16; ++i)
        world.Frame(0.125f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

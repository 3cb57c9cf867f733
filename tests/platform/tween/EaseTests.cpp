/*
 * Checks easing first as a plain function of progress, then as it shapes running tweens.
 * EaseEvaluate takes either a named ease or an AnimationCurve, and the early tests call it
 * directly with no world. The last test needs the TweenWorld fixture, whose Advance feeds the
 * service steps of 0.125 s.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "platform/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryNamedEaseMapsZeroToZeroAndOneToOne) {
    // Every value from 0 up to kNamedEaseCount must be a named ease, since the cast checks
    // nothing.
    for (int i = 0; i < kNamedEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
        // Continuous at the ends: a hair inside stays near them.
        EXPECT_NEAR(EaseEvaluate(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseEvaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
        Ease parsed{};
        ASSERT_TRUE(TryParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
    auto range = [](Ease e) {
        // Starting from 0 and 1 means an ease that stays in range gives exactly {0, 1}, and only
        // an overshoot moves either bound.
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            float v = EaseEvaluate(e, i / 1000.0f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    for (Ease e : {Ease::InBack, Ease::InElastic, Ease::InOutBack, Ease::InOutElastic})
        EXPECT_LT(range(e).first, -0.01f) << EaseName(e);
    for (Ease e : {Ease::OutBack, Ease::OutElastic, Ease::InOutBack, Ease::InOutElastic})
        EXPECT_GT(range(e).second, 1.01f) << EaseName(e);
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InOutQuint, Ease::InOutExpo,
                   Ease::OutCirc, Ease::OutBounce, Ease::InOutBounce}) {
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, 0.0f) << EaseName(e);
        EXPECT_LE(hi, 1.0f) << EaseName(e);
    }
    // A larger overshoot pulls further.
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.3f, 3.0f), EaseEvaluate(Ease::InBack, 0.3f));
}

TEST(Ease, KnownShapes) {
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f); // the first landing
    // The two halves of the ease mirror each other about the middle, so the values at 0.25 and
    // 0.75 add up to 1.
    EXPECT_NEAR(EaseEvaluate(Ease::InOutSine, 0.25f) + EaseEvaluate(Ease::InOutSine, 0.75f), 1.0f, 1e-6f);
    Ease unknown = Ease::Linear;
    EXPECT_FALSE(TryParseEase("OutQuadratic", unknown));
}

TEST(Ease, CurveIsReadAcrossItsKeys) {
    // Keys from 0 to 2 seconds: progress 0.5 reads the curve at 1 s.
    AnimationCurve c({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(EaseEvaluate(c, 0.5f), 0.8f);
    EXPECT_FLOAT_EQ(EaseEvaluate(c, 1.0f), 1.0f);
}

using EaseTween = tween_test::TweenWorld;

TEST_F(EaseTween, DefaultIsOutQuadAndTweensFollowTheirEaseOrCurve) {
    float a = 0, b = 0, c = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).SetEase(Ease::InCubic);
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.9f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { c = v; }).SetEase(curve);
    curve.keys.clear(); // the tween keeps its own copy
    Advance(0.5f);
    // Half-way, OutQuad gives 1 - 0.5^2 = 0.75 and InCubic 0.5^3 = 0.125, while the curve's key of
    // 0.9 is scaled to the range 0 to 10.
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.125f);
    EXPECT_FLOAT_EQ(c, 9.0f);
    // The new default shows in the tween started after it: at 0.25 s linear gives 0.25, where
    // OutQuad would give 0.4375.
    tweens.SetDefaultEase(Ease::Linear);
    float d = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { d = v; });
    Advance(0.25f);
    EXPECT_FLOAT_EQ(d, 0.25f);
}

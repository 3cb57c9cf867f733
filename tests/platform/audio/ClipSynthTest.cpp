/*
 * Renders small recipes with ClipSynth::Synthesize and measures the result instead of comparing it
 * with stored samples. The JSON goes through ClipRecipe::FromJson first, so the recipes obey the
 * same rules as loaded ones. Rms() then gives the level and Frequency() the pitch within a window
 * of time, and the tests place those windows where the recipe predicts a known value. Only the
 * test for repeatable output compares samples one by one.
 */
#include "platform/audio/ClipSynth.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// A recipe that fails to parse marks the test as failed but does not stop it. The empty recipe is
// returned so that the caller never dereferences an empty optional.
ClipRecipe Recipe(const char* json) {
    auto r = ClipRecipe::FromJson(nlohmann::json::parse(json), "test",
                                  [](std::string_view e) { ADD_FAILURE() << e; });
    return r ? *r : ClipRecipe{};
}

// Root mean square level over the seconds from `from` up to, but not including, `to`. The window
// must lie inside the clip because the index is not checked; an empty window gives 0, as the
// divisor is at least 1.
double Rms(const AudioClip& clip, double from, double to) {
    const int a = static_cast<int>(from * clip.sampleRate), b = static_cast<int>(to * clip.sampleRate);
    double sum = 0.0;
    for (int i = a; i < b; ++i)
        sum += clip.samples[i] * clip.samples[i];
    return std::sqrt(sum / std::max(1, b - a));
}

// Frequency from upward zero crossings between two times.
double Frequency(const AudioClip& clip, double from, double to) {
    const int a = static_cast<int>(from * clip.sampleRate), b = static_cast<int>(to * clip.sampleRate);
    int crossings = 0;
    // Starts one past the window's first sample because each step looks back at the one before.
    for (int i = a + 1; i < b; ++i)
        crossings += clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f ? 1 : 0;
    // One crossing more or less changes the result by 1 / (to - from): 10 Hz for a window of 0.1
    // s, 1.25 Hz for 0.8 s. The tolerances below follow from this.
    return crossings / (to - from);
}

// The wave is spliced into the recipe's JSON as well as the test's name, so it must be a name the
// recipe parser knows.
struct Shape {
    const char* wave;
    int sampleRate;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.wave << " at " << s.sampleRate << " Hz";
}

class ClipSynthShapeTest : public ::testing::TestWithParam<Shape> {};

// Lowpass and drive both change the level of the raw wave, yet the peak must come out at the
// recipe's volume, so the synthesiser has to scale after them.
TEST_P(ClipSynthShapeTest, LengthMatchesDurationAndPeakIsTheVolume) {
    const std::string json = std::string(R"({"duration": 0.3, "volume": 0.7, "layers": [{"wave": ")") +
                             GetParam().wave + R"(", "freq": 440, "lowpass": 8000, "drive": 2}]})";
    const AudioClip clip = ClipSynth::Synthesize(Recipe(json.c_str()), GetParam().sampleRate);
    EXPECT_EQ(clip.sampleRate, GetParam().sampleRate);
    // 0.3 s is 13230 frames at 44100 Hz and 14400 at 48000 Hz.
    EXPECT_EQ(clip.FrameCount(), static_cast<int>(std::lround(0.3 * GetParam().sampleRate)));
    EXPECT_NEAR(clip.Length(), 0.3f, 1e-4f);
    EXPECT_NEAR(clip.Peak(), 0.7f, 1e-5f);
    // A peak alone could come from a single spike, so the body of the sound must carry some level
    // too.
    EXPECT_GT(Rms(clip, 0.05, 0.25), 0.1);
    for (float s : clip.samples)
        ASSERT_TRUE(std::isfinite(s));
}

INSTANTIATE_TEST_SUITE_P(Waves, ClipSynthShapeTest,
                         ::testing::Values(Shape{"sine", 44100}, Shape{"square", 48000},
                                           Shape{"triangle", 44100}, Shape{"saw", 48000},
                                           Shape{"noise", 48000}, Shape{"sine", 48000}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // The rate belongs in the name because sine appears at both rates,
                             // and test names must be unique.
                             return std::string(info.param.wave) + "_" +
                                    std::to_string(info.param.sampleRate);
                         });

// Attack and release are 0 throughout, so the wave keeps its level right to the ends of the clip,
// where some of the windows lie.
TEST(ClipSynthTest, PitchFollowsFrequencySweepAndArpeggio) {
    const AudioClip steady = ClipSynth::Synthesize(Recipe(R"({"duration": 1, "layers": [
        {"wave": "sine", "freq": 440, "envelope": {"attack": 0, "release": 0}}]})"),
                                                   48000);
    EXPECT_NEAR(Frequency(steady, 0.1, 0.9), 440.0, 3.0);

    // An exponential sweep passes the geometric mean halfway.
    const AudioClip sweep = ClipSynth::Synthesize(Recipe(R"({"duration": 1, "layers": [
        {"wave": "sine", "freq": 200, "freqEnd": 800, "sweep": "exp", "envelope": {"attack": 0, "release": 0}}]})"),
                                                  48000);
    // The sweep follows 200 * 4^t, and each window is compared with the value at its middle: about
    // 214 Hz at 0.05 s, 400 at 0.5 s and 746 at 0.95 s.
    EXPECT_NEAR(Frequency(sweep, 0.0, 0.1), 200.0 * std::pow(4.0, 0.05), 12.0);
    EXPECT_NEAR(Frequency(sweep, 0.45, 0.55), 400.0, 12.0);
    EXPECT_NEAR(Frequency(sweep, 0.9, 1.0), 800.0 * std::pow(4.0, -0.05), 20.0);

    const AudioClip linear = ClipSynth::Synthesize(Recipe(R"({"duration": 1, "layers": [
        {"wave": "sine", "freq": 200, "freqEnd": 800, "sweep": "linear", "sweepTime": 0.5,
         "envelope": {"attack": 0, "release": 0}}]})"),
                                                   48000);
    // The middle of this window, 0.25 s, is halfway through the 0.5 s sweep, hence (200 + 800) / 2
    // = 500.
    EXPECT_NEAR(Frequency(linear, 0.2, 0.3), 500.0, 12.0);
    EXPECT_NEAR(Frequency(linear, 0.6, 0.9), 800.0, 6.0); // holds the end after sweepTime

    // Notes are offsets in semitones, so 12 doubles 300 Hz to 600. The windows keep clear of the
    // change of note at 0.5 s.
    const AudioClip arp = ClipSynth::Synthesize(Recipe(R"({"duration": 1, "layers": [
        {"wave": "square", "freq": 300, "arpeggio": {"notes": [0, 12], "step": 0.5},
         "envelope": {"attack": 0, "release": 0}}]})"),
                                                48000);
    EXPECT_NEAR(Frequency(arp, 0.05, 0.45), 300.0, 5.0);
    EXPECT_NEAR(Frequency(arp, 0.55, 0.95), 600.0, 5.0);
}

// The layer runs from 0.2 to 0.8 s: attack until 0.3, decay until 0.4, then sustain, with the
// release ending at 0.8.
TEST(ClipSynthTest, EnvelopeShapesTheLayerWithinItsTimeSpan) {
    const AudioClip clip = ClipSynth::Synthesize(Recipe(R"({"duration": 1, "volume": 1, "layers": [
        {"wave": "sine", "freq": 500, "start": 0.2, "length": 0.6,
         "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})"),
                                                 48000);
    EXPECT_EQ(Rms(clip, 0.0, 0.2), 0.0);   // before the layer starts
    EXPECT_LT(Rms(clip, 0.2, 0.21), 0.05); // attack begins from silence
    // Centred on the end of the attack, where the level peaks. The slopes on both sides pull the
    // average a little below full, so the ratio lands slightly above 0.5, within the tolerance.
    const double full = Rms(clip, 0.29, 0.31);
    const double sustain = Rms(clip, 0.45, 0.55);
    EXPECT_NEAR(sustain / full, 0.5, 0.05);
    EXPECT_LT(Rms(clip, 0.79, 0.8), 0.01 * full); // released by the layer's end
    EXPECT_EQ(Rms(clip, 0.8, 1.0), 0.0);
}

TEST(ClipSynthTest, LowpassRemovesHighFrequencies) {
    // Neighbouring samples of white noise are independent, so the squared difference averages
    // twice the signal's energy. Dividing by that energy makes the result independent of volume,
    // so two clips with different gains can be compared.
    auto roughness = [](const AudioClip& c) { // energy of the first difference relative to the signal's
        double diff = 0.0, energy = 0.0;
        for (size_t i = 1; i < c.samples.size(); ++i) {
            diff += std::pow(c.samples[i] - c.samples[i - 1], 2.0);
            energy += c.samples[i] * c.samples[i];
        }
        return diff / energy;
    };
    const AudioClip white =
        ClipSynth::Synthesize(Recipe(R"({"duration": 0.5, "layers": [{"wave": "noise"}]})"), 48000);
    const AudioClip dark = ClipSynth::Synthesize(
        Recipe(R"({"duration": 0.5, "layers": [{"wave": "noise", "lowpass": 500}]})"), 48000);
    EXPECT_GT(roughness(white), 1.5); // white noise: about 2
    // For a slow wave the ratio is about the square of its phase step per sample: 2 pi 500 / 48000
    // is 0.065, squared 0.004, well under the limit.
    EXPECT_LT(roughness(dark), 0.02); // (2 pi 500 / 48000)^2 order
}

// Equality is exact, float by float, and the recipe brings in noise, vibrato and echo so that each
// would be caught if it kept state between calls.
TEST(ClipSynthTest, IsDeterministicAndSeedChangesNoise) {
    const char* json = R"({"duration": 0.2, "echo": {"delay": 0.03, "feedback": 0.5},
        "layers": [{"wave": "noise", "freq": 900, "seed": 4}, {"wave": "saw", "freq": 220,
        "vibrato": {"rate": 6, "depth": 1}}]})";
    EXPECT_EQ(ClipSynth::Synthesize(Recipe(json), 44100).samples,
              ClipSynth::Synthesize(Recipe(json), 44100).samples);
    ClipRecipe other = Recipe(json);
    // Only the noise layer's seed differs, so any change in the samples comes from it.
    other.layers[0].seed = 5;
    EXPECT_NE(ClipSynth::Synthesize(other, 44100).samples,
              ClipSynth::Synthesize(Recipe(json), 44100).samples);
}

// The tone lasts 0.05 s and the delay is 0.2 s, so the repeats at 0.2 and 0.4 s never overlap and
// can be measured alone. Each pass multiplies by the feedback: 0.5, then 0.25.
TEST(ClipSynthTest, EchoRepeatsTheSoundAfterItsDelay) {
    const char* dry = R"({"duration": 0.5, "layers": [{"wave": "sine", "freq": 800, "length": 0.05}]})";
    const char* wet = R"({"duration": 0.5, "echo": {"delay": 0.2, "feedback": 0.5},
        "layers": [{"wave": "sine", "freq": 800, "length": 0.05}]})";
    const AudioClip a = ClipSynth::Synthesize(Recipe(dry), 48000);
    const AudioClip b = ClipSynth::Synthesize(Recipe(wet), 48000);
    EXPECT_EQ(Rms(a, 0.2, 0.25), 0.0);
    // Compared with the first burst of the same clip, not with the dry one, so that a different
    // overall gain in the two clips cannot affect the ratio.
    EXPECT_NEAR(Rms(b, 0.2, 0.25) / Rms(b, 0.0, 0.05), 0.5, 0.02);
    EXPECT_NEAR(Rms(b, 0.4, 0.45) / Rms(b, 0.0, 0.05), 0.25, 0.02);
}

} // namespace
} // namespace engine

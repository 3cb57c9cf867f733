/*
 * Runs the mixer without a sound device: a test builds clips in memory, hands them to sources,
 * starts playback and calls Mix() on its own buffer. Playback moves only as frames are mixed, so
 * positions, stop times and fades can be checked to the frame. The clips are either constant, so
 * that an output sample reads directly as a gain, or a ramp, so that it reads as a position. The
 * last test lets NullAudioBackend do the mixing, driven by elapsed seconds instead of a frame
 * count.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Mixer and clips share this rate unless a test passes another, so at pitch 1 one clip frame gives
// one output frame.
constexpr int kRate = 48000;

// With every sample equal, the expected output is value times gain wherever playback stands in the
// clip.
AudioClip Constant(int frames, float value, int rate = kRate) {
    AudioClip clip;
    clip.name = "constant";
    clip.sampleRate = rate;
    clip.samples.assign(frames, value);
    return clip;
}

// 0 up to 0.5, below the limiter's threshold.
AudioClip Ramp(int frames) {
    AudioClip clip;
    clip.sampleRate = kRate;
    // The value gives away the index: in Ramp(100), frame 1 is 0.005 and the last frame 0.495.
    for (int i = 0; i < frames; ++i)
        clip.samples.push_back(0.5f * static_cast<float>(i) / frames);
    return clip;
}

// Mixes `frames` frames and returns the interleaved output.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // The 99 is far outside the audio range, so a sample that Mix() failed to write would show up
    // in the checks.
    std::vector<float> out(static_cast<size_t>(frames) * mixer.Channels(), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

// Frames mixed until `source` stops, mixing in blocks of `block`.
int FramesUntilStopped(AudioMixer& mixer, AudioSource& source, int block = 64) {
    // The count is a multiple of `block`: a source with 35 frames left gives 64 by default and 35
    // only with a block of 1. The ten-second cap ends the loop for a source that never stops.
    std::vector<float> out(static_cast<size_t>(block) * mixer.Channels());
    int frames = 0;
    while (source.IsPlaying() && frames < 10 * kRate) {
        mixer.Mix(out.data(), block);
        frames += block;
    }
    return frames;
}

// Reads only the first channel of each frame. It measures how long a clip was heard only if the
// clip itself has no zero samples, which is why it is used with Constant().
int NonZeroFrames(const std::vector<float>& out, int channels) {
    int n = 0;
    for (size_t i = 0; i < out.size(); i += channels)
        n += out[i] != 0.0f ? 1 : 0;
    return n;
}

// The parameter is the mixer's channel count.
class AudioMixerChannelsTest : public ::testing::TestWithParam<int> {};

// 0.25 + 0.3 = 0.55 must come out of every interleaved sample: a mono clip reaches both channels
// at full level, and this sum passes the limiter unchanged.
TEST_P(AudioMixerChannelsTest, SourcesSumOnEveryChannel) {
    AudioMixer mixer(kRate, GetParam());
    const AudioClip a = Constant(1000, 0.25f), b = Constant(1000, 0.3f);
    AudioSource* sa = mixer.CreateSource();
    AudioSource* sb = mixer.CreateSource();
    sa->SetClip(&a);
    sb->SetClip(&b);
    sa->Play();
    sb->Play();
    const auto out = MixFrames(mixer, 100);
    ASSERT_EQ(out.size(), 100u * GetParam());
    for (float v : out)
        ASSERT_FLOAT_EQ(v, 0.55f);
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, AudioMixerChannelsTest, ::testing::Values(1, 2));

// The clip is long enough to outlast all the mixes here, so each first sample shows the gain
// alone: 0.8 * 0.5 = 0.4, then halved again by the master volume to 0.2. A change applies from the
// first frame of the next mix, without a ramp.
TEST(AudioMixerTest, SourceVolumeMuteAndMasterVolumeScale) {
    AudioMixer mixer(kRate, 1);
    const AudioClip clip = Constant(10000, 0.8f);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&clip);
    s->SetVolume(0.5f);
    s->Play();
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.4f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.2f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.0f);
    EXPECT_TRUE(s->IsPlaying()); // muted sources keep playing
    // Both volumes clamp to the range 0 to 1 instead of refusing the value.
    s->SetVolume(7.0f);
    EXPECT_EQ(s->Volume(), 1.0f);
    mixer.SetMasterVolume(-1.0f);
    EXPECT_EQ(mixer.MasterVolume(), 0.0f);
}

// Output length is clip frames / pitch * mixer rate / clip rate. For the 44100 Hz case, 4800 *
// 48000 / 44100 is 5224.5; integer division gives 5224 and the + 1 rounds it up.
TEST(AudioMixerTest, PitchChangesHowLongAClipPlays) {
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames;
    };
    for (const Case c : {Case{1.0f, kRate, 4800}, Case{2.0f, kRate, 2400}, Case{0.5f, kRate, 9600},
                         Case{1.0f, 44100, 4800 * kRate / 44100 + 1}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        AudioMixer mixer(kRate, 1);
        const AudioClip clip = Constant(4800, 0.5f, c.clipRate);
        AudioSource* s = mixer.CreateSource();
        s->SetClip(&clip);
        s->SetPitch(c.pitch);
        s->Play();
        // Longer than the slowest case's 9600 frames, so each clip ends inside this one call and
        // the rest of the buffer stays zero. Ending by itself also rewinds the source to time 0.
        const auto out = MixFrames(mixer, 20000);
        EXPECT_NEAR(NonZeroFrames(out, 1), c.expectedFrames, 1);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->Time(), 0.0f);
    }
}

// At pitch 0.5 each output frame moves half a clip frame, so odd outputs fall between two samples:
// output 3 reads position 1.5, midway between 0.005 and 0.01, which is 0.0075. Eight outputs
// advance the clip by four frames.
TEST(AudioMixerTest, ResamplesByLinearInterpolation) {
    AudioMixer mixer(kRate, 1);
    const AudioClip ramp = Ramp(100);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&ramp);
    s->SetPitch(0.5f);
    s->Play();
    const auto out = MixFrames(mixer, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i], 0.5f * (i * 0.5f) / 100.0f, 1e-6f) << i;
    EXPECT_NEAR(s->Time(), 4.0f / kRate, 1e-9f);
}

TEST(AudioMixerTest, LoopWrapsToTheStart) {
    AudioMixer mixer(kRate, 2);
    const AudioClip ramp = Ramp(100);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&ramp);
    s->SetLoop(true);
    s->Play();
    std::vector<float> out;
    // 53 does not divide 100, so the wrap falls inside a block, first at frame 47 of the second
    // one. A position lost at a wrap or between blocks would shift all later samples.
    for (int block = 0; block < 5; ++block) { // blocks that end mid-clip
        const auto part = MixFrames(mixer, 53);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (int f = 0; f < 265; ++f) {
        ASSERT_FLOAT_EQ(out[2 * f], ramp.samples[f % 100]) << f;
        ASSERT_FLOAT_EQ(out[2 * f + 1], ramp.samples[f % 100]) << f;
    }
    EXPECT_TRUE(s->IsPlaying());
    // 265 frames leave the clip at position 65. With looping switched off in mid-play it runs out
    // the remaining 35 frames; blocks of 1 make that count exact.
    s->SetLoop(false);
    EXPECT_EQ(FramesUntilStopped(mixer, *s, 1), 35);
}

TEST(AudioMixerTest, OneShotsLayerOnTheSourceEndAndFreeTheirVoice) {
    // Four sources and two one-shot voices, so that a third one-shot has to be refused. The bed
    // plays on a voice of its own, which makes three active voices.
    AudioMixer mixer(kRate, 1, 4, 2);
    const AudioClip bed = Constant(10000, 0.1f), shot = Constant(480, 0.2f);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&bed);
    s->SetVolume(0.5f);
    s->Play();
    EXPECT_TRUE(s->PlayOneShot(shot, 2.0f));
    EXPECT_TRUE(s->PlayOneShot(shot));
    EXPECT_FALSE(s->PlayOneShot(shot)); // both voices busy
    EXPECT_EQ(mixer.ActiveVoiceCount(), 3);
    // bed 0.1 * 0.5, shots 0.2 * 0.5 * 2 and 0.2 * 0.5
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.05f + 0.2f + 0.1f);
    // With the 10 frames above this completes the 480 of both shots, so the next frame holds the
    // bed alone.
    MixFrames(mixer, 470);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.05f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
    // Both freed voices are taken again, so the Stop() below has the bed and two running shots to
    // silence.
    EXPECT_TRUE(s->PlayOneShot(shot));
    EXPECT_TRUE(s->PlayOneShot(shot));

    // A one-shot alone keeps its source playing until it ends.
    AudioSource* quiet = mixer.CreateSource();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    MixFrames(mixer, 1000); // the stopped sounds fade out
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
    EXPECT_TRUE(quiet->PlayOneShot(shot));
    EXPECT_TRUE(quiet->IsPlaying());
    // 480 is a multiple of 16, so the block size adds nothing to the count.
    EXPECT_EQ(FramesUntilStopped(mixer, *quiet, 16), 480);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

// Replacing or stopping a sound must not jump to the new level at once, which would be heard as a
// click. The old voice fades out on its own while the source already plays the new clip or reports
// that it has stopped.
TEST(AudioMixerTest, PlayAndStopCutWithAShortFade) {
    AudioMixer mixer(kRate, 1);
    const AudioClip first = Constant(48000, 0.5f), second = Constant(48000, 0.25f);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&first);
    s->Play();
    MixFrames(mixer, 100);
    s->SetClip(&second);
    s->Play();
    const auto out = MixFrames(mixer, 1000);
    // The new clip starts at its full 0.25 and the old one still adds nearly 0.5, so the first
    // sample is close to 0.75. From there the sum may only fall, down to 0.25 once the old voice
    // is freed.
    EXPECT_GT(out[0], 0.25f + 0.4f); // the first clip is still fading
    for (int i = 1; i < 1000; ++i)
        ASSERT_LE(out[i], out[i - 1]) << i;
    EXPECT_FLOAT_EQ(out[999], 0.25f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);

    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    const auto tail = MixFrames(mixer, 1000);
    EXPECT_GT(tail[0], 0.2f);
    EXPECT_EQ(tail[999], 0.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST(AudioMixerTest, MutedDeviceIsSilentWhilePlaybackGoesOn) {
    AudioMixer mixer(kRate, 2);
    std::vector<bool> notified;
    mixer.SetDeviceMuteListener([&](bool muted) { notified.push_back(muted); });
    const AudioClip clip = Constant(4800, 0.5f);
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&clip);
    s->Play();
    mixer.SetDeviceMuted(true);
    // Repeating the same state must not call the listener again: the list at the end holds one
    // true and one false.
    mixer.SetDeviceMuted(true);
    EXPECT_TRUE(mixer.IsDeviceMuted());
    // 2400 frames pass in silence and one more is heard, which leaves 4800 - 2401 = 2399.
    const auto out = MixFrames(mixer, 2400);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(s->IsPlaying());
    mixer.SetDeviceMuted(false);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f);
    EXPECT_EQ(FramesUntilStopped(mixer, *s, 1), 2399); // the muted half counted
    EXPECT_EQ(notified, (std::vector<bool>{true, false}));
}

TEST(AudioMixerTest, LimiterKeepsLoudMixesInRangeAndRecovers) {
    AudioMixer mixer(kRate, 2, 16, 16);
    AudioClip loud = Constant(4800, 0.9f);
    // Turns the clip into a square wave that flips sign every 20 frames, so the limiter meets loud
    // peaks of both signs.
    for (int i = 0; i < loud.FrameCount(); ++i)
        loud.samples[i] = (i / 20) % 2 ? 0.9f : -0.9f;
    const AudioClip quiet = Constant(96000, 0.5f);
    // All voices start together and in phase, so the levels asked for add up to 8 * 0.9 + 8 * 0.9
    // * 16 = 122.4, far above the threshold.
    for (int i = 0; i < 8; ++i) {
        AudioSource* s = mixer.CreateSource();
        s->SetClip(&loud);
        s->Play();
        s->PlayOneShot(loud, 16.0f);
    }
    AudioSource* q = mixer.CreateSource();
    q->SetClip(&quiet);
    q->Play();

    const auto out = MixFrames(mixer, 4800);
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioMixer::kLimiterThreshold);
    EXPECT_GT(peak, 0.9f); // limited, not silenced

    // The quiet clip is 96000 frames long and still playing here, so its level shows whether the
    // gain has come back.
    MixFrames(mixer, kRate / 2); // loud part over; the limiter releases
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.5f, 1e-4f);
}

TEST(AudioMixerTest, SourcePoolHasFixedCapacity) {
    AudioMixer mixer(kRate, 2, 2, 4);
    AudioSource* a = mixer.CreateSource();
    AudioSource* b = mixer.CreateSource();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A full pool answers with null instead of growing.
    EXPECT_EQ(mixer.CreateSource(), nullptr);
    EXPECT_EQ(mixer.SourceCount(), 2);

    const AudioClip clip = Constant(48000, 0.5f);
    // Pitch and loop are moved off their defaults so that the reset of the reused slot can be
    // seen. The looping clip would never end by itself, so the voice count of 0 shows that
    // destroying the source stopped it.
    a->SetClip(&clip);
    a->SetPitch(3.0f);
    a->SetLoop(true);
    a->Play();
    a->PlayOneShot(clip);
    mixer.DestroySource(a);
    EXPECT_EQ(mixer.SourceCount(), 1);
    MixFrames(mixer, 1000);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0); // its clip and one-shot faded out

    AudioSource* c = mixer.CreateSource(); // reuses the slot, reset
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Clip(), nullptr);
    EXPECT_EQ(c->Pitch(), 1.0f);
    EXPECT_FALSE(c->Loop());
    EXPECT_FALSE(c->IsPlaying());
    c->Play(); // no clip: nothing plays
    EXPECT_FALSE(c->IsPlaying());
}

// One update of 1/60 s is worth 800 frames, so the 24000-frame clip ends after 30 updates. The
// second loop runs on with nothing playing: 60 updates must still add up to one second of frames.
TEST(AudioMixerTest, NullBackendAdvancesPlaybackWithRealTime) {
    AudioMixer mixer(kRate, 2);
    NullAudioBackend backend(mixer);
    EXPECT_FALSE(backend.HasDevice());
    const AudioClip clip = Constant(kRate / 2, 0.5f); // half a second
    AudioSource* s = mixer.CreateSource();
    s->SetClip(&clip);
    s->Play();
    int frames = 0;
    while (s->IsPlaying() && frames < 1000) {
        backend.Update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    for (int i = 30; i < 60; ++i)
        backend.Update(1.0f / 60.0f);
    EXPECT_NEAR(backend.FramesAdvanced(), kRate, 1); // fractions carry over
}

} // namespace
} // namespace engine

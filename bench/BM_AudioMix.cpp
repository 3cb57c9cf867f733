// Cost of the audio mixer and of synthesising the game's sounds at start-up.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBank.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

const std::string kSoundsFile = std::string(MP_SOURCE_DIR) + "/assets/audio/sounds.json";

// 16 sources playing looping clips at different pitches (resampled), mixed in device-sized blocks.
// Items are source frames: one source advanced by one output frame.
void BM_AudioMix(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    engine::SoundBank bank;
    bank.LoadFromFile(kSoundsFile, 44100, {});
    const std::vector<std::string> names = bank.Names();
    engine::AudioMixer mixer(48000, 2);
    constexpr int kSources = 16;
    for (int i = 0; i < kSources; ++i) {
        engine::AudioSource* s = mixer.CreateSource();
        s->SetClip(bank.Find(names[i % names.size()]));
        s->SetPitch(0.75f + 0.05f * i);
        s->SetVolume(0.5f);
        s->SetLoop(true);
        s->Play();
    }
    std::vector<float> out(static_cast<size_t>(frames) * mixer.Channels());
    for (auto _ : state) {
        mixer.Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames * kSources);
}
BENCHMARK(BM_AudioMix)->Arg(512)->Arg(1024);

// Parsing every recipe and synthesising its clip, as the game does once at start-up.
void BM_SoundBankLoad(benchmark::State& state) {
    int clips = 0;
    for (auto _ : state) {
        engine::SoundBank bank;
        clips = bank.LoadFromFile(kSoundsFile, 48000, {});
        benchmark::DoNotOptimize(clips);
    }
    state.SetItemsProcessed(state.iterations() * clips);
    state.SetLabel(std::to_string(clips) + " clips");
}
BENCHMARK(BM_SoundBankLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

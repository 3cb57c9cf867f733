// Cost of the game's persistence calls on a database file in the temporary
// directory ($TMPDIR, else /tmp): a preference write through PlayerPrefKeys (one
// committed write), a create-on-first-read accessor, and saving and loading a
// typical save record through SaveManager. Write benchmarks also report the
// median, 99th percentile and slowest single call, since one slow write is a
// dropped frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveManager.h"
#include "persistence/records/GiftBoxSave.h"
#include "platform/host/HeadlessHost.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

namespace {

// A user database in a scratch directory, wired into the game's slots, with a
// few hundred preference rows already present, as after some play.
class ScratchStorage {
public:
    ScratchStorage() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bm-persistence-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        database.emplace(_dir);
        prefs.emplace(*database);
        saves.emplace(*database);
        Game::Prefs::SetStore(&*prefs);
        Save::SaveFile::SetStore(&*saves);
        for (int i = 0; i < 300; ++i)
            Game::PlayerPrefKeys::SetMissionCompletionPercent("Mission" + std::to_string(i), 0.0f);
    }
    ~ScratchStorage() {
        Game::Prefs::SetStore(nullptr);
        Save::SaveFile::SetStore(nullptr);
        saves.reset();
        prefs.reset();
        database.reset();
        std::error_code error;
        std::filesystem::remove_all(_dir, error);
    }
    std::optional<engine::Database> database;
    std::optional<engine::PreferenceStore> prefs;
    std::optional<engine::SaveFileStore> saves;

private:
    std::filesystem::path _dir;
};

// Per-call latencies, reported as counters in microseconds.
class Latencies {
public:
    explicit Latencies(size_t expected) { _samples.reserve(expected); }
    template <class F> void Time(F&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        _samples.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void Report(benchmark::State& state) {
        if (_samples.empty()) return;
        std::sort(_samples.begin(), _samples.end());
        auto at = [&](double q) {
            return _samples[static_cast<size_t>(q * static_cast<double>(_samples.size() - 1))];
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = _samples.back();
        state.counters["over_1ms"] =
            static_cast<double>(_samples.end() - std::upper_bound(_samples.begin(), _samples.end(), 1000.0));
    }

private:
    std::vector<double> _samples;
};

void BM_PlayerPrefKeysWrite(benchmark::State& state) {
    ScratchStorage storage;
    Latencies latencies(1 << 16);
    int gems = 0;
    for (auto _ : state) {
        latencies.Time([&] { Game::PlayerPrefKeys::SetGemHeld(++gems); });
    }
    if (Game::PlayerPrefKeys::GetGemHeld() != gems) state.SkipWithError("write lost");
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefKeysWrite)->MinTime(1.0);

// A composite-key switch: the key is built, then one write.
void BM_PlayerPrefKeysWriteMissionSwitch(benchmark::State& state) {
    ScratchStorage storage;
    Latencies latencies(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const bool on = (++i & 1) != 0;
        latencies.Time([&] { Game::PlayerPrefKeys::SetMissionCompleted("CollectMoney250", on); });
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefKeysWriteMissionSwitch)->MinTime(1.0);

// A created-on-first-read key that exists: a presence check and a read.
void BM_PlayerPrefKeysGetLevel(benchmark::State& state) {
    ScratchStorage storage;
    Game::PlayerPrefKeys::SetLevel(12);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::PlayerPrefKeys::GetLevel());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefKeysGetLevel);

// The chest's record with 20 unlocked gifts: Save() writes its two keys.
void BM_SaveManagerSaveRecord(benchmark::State& state) {
    ScratchStorage storage;
    engine::HeadlessHost host;
    engine::GameObject::Create("SaveManager")->AddComponent<Save::SaveManager>();
    auto* chest = engine::GameObject::Create("Chest")->AddComponent<Game::GiftBoxSave>();
    for (int i = 0; i < 20; ++i)
        chest->unlockList.push_back(i * 3);
    Latencies latencies(1 << 16);
    for (auto _ : state) {
        ++chest->currentKeyCount;
        latencies.Time([&] { chest->Save(); });
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveManagerSaveRecord)->MinTime(1.0);

// Loading the same record as when it is created (both keys present).
void BM_SaveManagerLoadRecord(benchmark::State& state) {
    ScratchStorage storage;
    engine::HeadlessHost host;
    engine::GameObject::Create("SaveManager")->AddComponent<Save::SaveManager>();
    auto* chest = engine::GameObject::Create("Chest")->AddComponent<Game::GiftBoxSave>();
    chest->unlockList.assign(20, 7);
    chest->Save();
    for (auto _ : state) {
        Save::SaveManager::LoadSaveData(*chest);
        benchmark::DoNotOptimize(chest->unlockList.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveManagerLoadRecord);

} // namespace

BENCHMARK_MAIN();

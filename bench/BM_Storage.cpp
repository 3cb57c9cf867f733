// Cost of one committed preference write (WAL, synchronous=NORMAL) and of a read,
// on a database in the temporary directory ($TMPDIR, else /tmp). Writes report their
// slowest single write and how many took over 1 ms besides the usual throughput.
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

class ScratchDatabase {
public:
    ScratchDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bm-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        database.emplace(file());
    }
    std::filesystem::path file() const { return _dir / "store.db"; }
    ~ScratchDatabase() {
        database.reset();
        std::error_code error;
        std::filesystem::remove_all(_dir, error);
    }
    std::optional<engine::Database> database;

private:
    std::filesystem::path _dir;
};

// A realistic set of keys, with a few hundred rows already in the file.
std::vector<std::string> MakeKeys(engine::PreferenceStore& prefs) {
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        keys.push_back("Mission" + std::to_string(i) + "Completion");
        prefs.SetFloat(keys.back(), 0.0f);
    }
    return keys;
}

void BM_PreferenceWrite(benchmark::State& state) {
    ScratchDatabase scratch;
    engine::PreferenceStore prefs(*scratch.database);
    const std::vector<std::string> keys = MakeKeys(prefs);
    size_t next = 0;
    // The tail matters as much as the median: a slow write is a dropped frame.
    double slowest = 0.0;
    int64_t overOneMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = prefs.SetInt(keys[next], static_cast<int>(next));
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(ok);
        slowest = std::max(slowest, us);
        overOneMs += us > 1000.0;
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["max_us"] = slowest;
    state.counters["over_1ms_per_10k"] =
        1e4 * static_cast<double>(overOneMs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreferenceWrite)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PreferenceRead(benchmark::State& state) {
    ScratchDatabase scratch;
    engine::PreferenceStore prefs(*scratch.database);
    const std::vector<std::string> keys = MakeKeys(prefs);
    size_t next = 0;
    for (auto _ : state) {
        float value = prefs.GetFloat(keys[next], -1.0f);
        benchmark::DoNotOptimize(value);
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceRead)->Repetitions(5)->ReportAggregatesOnly(true);

// One committed save-file write of a 64-element int list (a record's unlock list).
void BM_SaveListWrite(benchmark::State& state) {
    ScratchDatabase scratch;
    engine::SaveFileStore save(*scratch.database);
    std::vector<int> unlocks(64);
    for (int i = 0; i < 64; ++i)
        unlocks[i] = i;
    for (auto _ : state) {
        ++unlocks[0];
        bool ok = save.Set("GiftBoxunlockList", unlocks);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveListWrite)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Opening (and closing) a store of range(0) MiB: range(1) = 1 runs the full page check
// on every open, 0 the default, where a cleanly closed large file is not checked again.
void BM_OpenLargeStore(benchmark::State& state) {
    ScratchDatabase scratch;
    {
        engine::PreferenceStore prefs(*scratch.database);
        const std::string value(64 * 1024, 'v');
        for (int64_t i = 0; i < state.range(0) * 16; ++i)
            prefs.SetString("Blob" + std::to_string(i), value);
        scratch.database.reset(); // a clean close
    }
    engine::DatabaseOptions options;
    if (state.range(1) == 1) options.alwaysCheckBytes = UINT64_MAX;
    const uintmax_t bytes = std::filesystem::file_size(scratch.file());
    for (auto _ : state) {
        engine::Database db(scratch.file(), {}, options);
        if (db.CheckedPagesOnOpen() != (state.range(1) == 1)) state.SkipWithError("unexpected page check");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_OpenLargeStore)
    ->Args({16, 1})
    ->Args({256, 1})
    ->Args({256, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();

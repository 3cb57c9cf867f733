// One whole level played by the bot on the headless host, from the menu's tap
// to the next menu (run, crowd, finish, fight, finish screens): the time per
// level and the game seconds played per real second.
#include <benchmark/benchmark.h>

#include <memory>

#include "ShippedContent.h"
#include "content/ContentLoader.h"
#include "content/GameContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/HeadlessGame.h"

namespace {

using namespace Game;
using namespace Game::Autoplay;

// Plays level `range(0)` of the order again and again, each time from the menu of a game
// that stands on that level (the game is built once; the clock runs only while playing).
void BM_AutoplayLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0.0;
    int64_t levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame::FreshStores(level);
        auto game = std::make_unique<HeadlessGame>(bench::ShippedContent(), 1);
        engine::HeadlessHost& host = game->host();
        AutoplaySession session(AutoplayBot::Policy::Smart, 1, host.input(), [&host] { host.Step(); });
        session.WaitForMenu();
        // A long autoplay synthesises the sounds once: the level should not pay for them.
        if (engine::AudioSystem* audio = engine::AudioSystem::Get()) audio->bank().Finish();
        state.ResumeTiming();
        const LevelRecord r = session.PlayLevel();
        state.PauseTiming();
        gameSeconds += r.frames / 60.0;
        ++levels;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_level"] = benchmark::Counter(gameSeconds / static_cast<double>(levels));
    state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevel)->Arg(2)->Arg(9)->Arg(13)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

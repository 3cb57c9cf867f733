// The cost of drawing a video card's loop in a 720x1280 window on software GL:
// one step of the clip's preparation draws one frame (the first step also
// builds the model, the last fills the atlas), which is what a game frame
// spends while a card that came into view gets its pictures. Needs a display
// (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>

#include "art/ArtKit.h"
#include "content/CardVideo.h"
#include "content/ContentLoader.h"
#include "platform/video/VideoClip.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#endif

namespace {

using namespace Game;

#ifdef MP_HAVE_WINDOW
void BM_CardVideoDrawFrame(benchmark::State& state) {
    GameContent content;
    ContentDiagnostics d;
    ContentLoader::Load(ContentLoader::DefaultAssetsDir(), content, d);
    const FollowerCreationData* valkyra = nullptr;
    for (const FollowerCreationData& f : content.monsters.followers)
        if (f.type == FollowerType::Valkyra) valkyra = &f;
    if (!valkyra) {
        state.SkipWithError("no Valkyra in the content");
        return;
    }
    engine::DesktopOptions o;
    o.fixedFrameTime = 1.0f / 60.0f;
    o.audio = false;
    o.vsync = false;
    o.paceFrames = false;
    o.pauseOnFocusLoss = false;
    engine::DesktopHost host(o);
    if (!host.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + host.error()).c_str());
        return;
    }
    auto kit = std::make_shared<engine::ArtKit>();
    const MonstersData::VideoCards& settings = content.monsters.videoCards;
    std::shared_ptr<engine::VideoClip> clip;
    int loops = 0;
    for (auto _ : state) {
        if (!clip || clip->isPrepared()) {
            state.PauseTiming();
            clip = CardVideo::MakeClip("Bench", settings);
            CardVideo::Arm(*clip, valkyra->model, kit, settings);
            ++loops;
            state.ResumeTiming();
        }
        clip->Prepare();
    }
    state.counters["frames_per_loop"] = clip ? clip->frameCount() : 0;
    state.counters["loops"] = loops;
}
BENCHMARK(BM_CardVideoDrawFrame)->Unit(benchmark::kMillisecond)->Iterations(160);
#endif

} // namespace

BENCHMARK_MAIN();

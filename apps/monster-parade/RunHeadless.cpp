#include <chrono>
#include <cstdio>

#include "apps/monster-parade/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

using namespace engine;

int RunHeadless(const CommandLine& cmd) {
    HeadlessHost::Options options;
    options.seed = cmd.seed;
    HeadlessHost host(options);
    World& world = host.world();
    world.scenes().Register(0, "Main", [](Scene&) {});
    world.scenes().LoadSceneNow(0);

    int frames = cmd.frames >= 0 ? cmd.frames : 600;
    auto start = std::chrono::steady_clock::now();
    host.Run(frames);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless: %d frames (%.1f s of game time) in %.3f s, %.0f frames/s\n", frames,
                world.time().unscaledTime, seconds, seconds > 0 ? frames / seconds : 0.0);
    return Log::Count(Log::Level::Error) > 0 ? 1 : 0;
}

/*
 * Drives a world at a fixed time step, feeding scripted touches to Input before each frame so that
 * its Input phase can use them.
 */
#include "platform/host/HeadlessHost.h"

#include "platform/host/EngineSystems.h"
#include "platform/input/Input.h"

namespace engine {

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(Options options)
    : _options(options), _world(std::make_unique<World>(options.seed)) {
    InstallEngineSystems(*_world);
    _input = _world->GetSystem<Input>();
    _input->SetScreen(options.screenWidth, options.screenHeight, options.dpi);
}

HeadlessHost::~HeadlessHost() {
    _world.reset();
}

void HeadlessHost::Step() {
    _script.Apply(_frame, *_input);
    _world->Frame(_options.frameTime);
    ++_frame;
}

void HeadlessHost::Run(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    // With maxFrames 3, pred is asked up to four times: before each step and once after the last.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

} // namespace engine

#pragma once
// Runs a world without a window on a fixed frame time, as fast as it can, with
// scripted touches. Tests, benchmarks, the autoplay bot and --headless use it.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/World.h"
#include "platform/host/TouchScript.h"

namespace engine {

class Input;

class HeadlessHost {
public:
    struct Options {
        float frameTime = 1.0f / 60.0f;
        uint32_t seed = 1;
        int screenWidth = 1080;
        int screenHeight = 1920;
        float dpi = 326.0f;
    };

    HeadlessHost();
    explicit HeadlessHost(Options options);
    ~HeadlessHost();

    World& world() { return *_world; }
    Input& input() { return *_input; }
    TouchScript& script() { return _script; }
    const Options& options() const { return _options; }
    // Frames run so far by this host.
    int frame() const { return _frame; }

    void Step();
    void Run(int frames);
    // Steps until pred() holds or maxFrames pass; true when pred() held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);

private:
    Options _options;
    std::unique_ptr<World> _world;
    Input* _input = nullptr;
    TouchScript _script;
    int _frame = 0;
};

} // namespace engine

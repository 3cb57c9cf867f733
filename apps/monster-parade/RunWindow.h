#pragma once
// The windowed run of the game executable (only in builds with a window).
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class World;
}

struct WindowRun {
    int width = 720; // window size, portrait by default
    int height = 1280;
    uint32_t seed = 1;
    int frames = -1;        // stop after this many frames (-1: until the window closes)
    std::string screenshot; // write the frame after `frames` frames to this PNG, then stop
    bool gallery = false;   // show the UI and art gallery instead of the game
    bool vsync = true;
    // Play by itself and write the runner's pictures (menu, run, mystery gate, end of road) here.
    std::string shotsDir;
    // Called when the app goes to the background (focus lost, lifecycle events) and when it quits.
    std::function<void()> flush;
};

// Whether this build can open a window.
bool HasWindowSupport();
// Opens the window and runs until it closes (or the frames / screenshot are done).
// `setupGame` builds the game into the world (scenes, managers); the gallery ignores it.
// Returns the process exit code.
int RunWindow(const WindowRun& run, const std::function<void(engine::World&)>& setupGame);

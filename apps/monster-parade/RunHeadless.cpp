/*
 * Steps the game on a HeadlessHost for a set number of frames and prints how fast that went and
 * when the menu first appeared. The optional journal is opened first, then the saved level is set,
 * and only then are the host, the scenes and the splash scene brought up. Each pass of the loop
 * feeds input, steps the host and then lets the journal look at the result.
 */
#include <chrono>
#include <cstdio>

#include "apps/monster-parade/CommandLine.h"
#include "apps/monster-parade/GameSession.h"
#include "content/GameContent.h"
#include "game/flow/GameManager.h"
#include "persistence/LevelSaveData.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "scenes/GameScenes.h"
#include "tools/FactoryStateJournal.h"
#include "tools/FactoryStroll.h"

using namespace engine;

int RunHeadless(const CommandLine& cmd, std::shared_ptr<const Game::GameContent> content) {
    GameSession session(cmd.dataDir);
    // Opened before anything is built, so it sees the stores as the last run left them.
    std::unique_ptr<Game::FactoryStateJournal> journal;
    // The journal is the one thing here that can fail the run: if it cannot be opened the function
    // returns 2 before a level is set or a frame is stepped.
    if (!cmd.factoryJournal.empty()) {
        journal = std::make_unique<Game::FactoryStateJournal>(cmd.factoryJournal, cmd.checkRestore,
                                                              content->factory);
        if (!journal->ok()) {
            std::fprintf(stderr, "monster-parade: cannot write the journal %s\n", cmd.factoryJournal.c_str());
            return 2;
        }
    }
    // Zero or a negative level keeps whatever level is already stored.
    if (cmd.level > 0) Save::LevelSaveData::SetLevel(cmd.level);
    HeadlessHost::Options options;
    options.seed = cmd.seed;
    HeadlessHost host(options);
    World& world = host.world();
    Game::RegisterGameScenes(world.scenes(), content);
    if (cmd.factory) Game::OpenFactoryOnMenu(world.scenes());
    world.scenes().LoadSceneNow(Game::kSplashSceneIndex);

    // Only a negative count means the default of 600; an explicit 0 steps nothing and still prints
    // the summary.
    int frames = cmd.frames >= 0 ? cmd.frames : 600;
    int menuFrame = -1;
    auto start = std::chrono::steady_clock::now();
    double menuSeconds = 0.0;
    Game::FactoryStroll stroll(cmd.seed);
    const engine::Vector2 screen{static_cast<float>(options.screenWidth),
                                 static_cast<float>(options.screenHeight)};
    for (int i = 0; i < frames; ++i) {
        // The stroll's input goes in before the step so that this same frame can react to it,
        // while the journal runs after the step and sees the finished frame.
        if (cmd.factoryWalk) stroll.Frame(host.input(), screen);
        host.Step();
        if (journal) journal->Frame();
        // The test on menuFrame latches the first arrival, so later returns to the menu don't move
        // it. Instance is tested first because it may still be null in early frames.
        if (menuFrame < 0 && Game::GameManager::Instance &&
            Game::GameManager::Instance->CurrentGameState() == Game::GameState::Menu) {
            menuFrame = host.frame();
            menuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless: %d frames (%.1f s of game time) in %.3f s, %.0f frames/s\n", frames,
                world.time().unscaledTime, seconds, seconds > 0 ? frames / seconds : 0.0);
    if (menuFrame >= 0)
        std::printf("headless: reached Menu at frame %d (%.1f ms of CPU since the first frame)\n", menuFrame,
                    menuSeconds * 1000.0);
    else
        std::printf("headless: Menu not reached\n");
    return 0;
}

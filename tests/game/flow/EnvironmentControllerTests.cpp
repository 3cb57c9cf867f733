/*
 * Checks which arena the environment shows for a level and when it is applied again. Build sets
 * the level, updates the environment and returns the resulting sky colour, which identifies the
 * arena because the four arenas have different skies. The chosen arena index is kept in the
 * preferences, so Restart can replace the whole world and still find it.
 */
#include <gtest/gtest.h>

#include "game/flow/EnvironmentController.h"
#include "game/flow/LevelController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/RenderWorld.h"

using namespace Game;
using engine::Color;

namespace {
class EnvironmentTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    LevelController* levels = nullptr;
    EnvironmentController* env = nullptr;
    // The level controller is handed a pointer to this member, so one object serves each Build and
    // only its ID changes.
    LevelData level;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        // Remote values are static and outlive a test; they are reset before and after, since one
        // test switches the environment off.
        RemoteConfigValues::RestoreDefaults();
        Restart();
    }
    void TearDown() override {
        host.reset();
        RemoteConfigValues::RestoreDefaults();
    }
    // A fresh game on the same stored preferences.
    void Restart() {
        // The old host must be gone before the new one is constructed; a plain assignment would
        // have both alive for a moment. The levels and env pointers die with it and are set again
        // below.
        host.reset();
        host = std::make_unique<engine::HeadlessHost>();
        levels = engine::GameObject::Create("Levels")->AddComponent<LevelController>();
        env = engine::GameObject::Create("Environment")->AddComponent<EnvironmentController>();
        env->levelController = levels;
        // Maps a level ID to the arena that begins there. Index 5 is deliberately beyond the four
        // arenas added below: 5 modulo 4 is 1, the green one.
        env->levelsToUnlockArenas[700] = 0;
        env->levelsToUnlockArenas[208] = 1;
        env->levelsToUnlockArenas[216] = 5;
        const Color skies[4] = {Color::red(), Color::green(), Color::blue(), Color::yellow()};
        for (Color c : skies)
            env->arenas.push_back({c, c});
    }
    Color Build(int levelID) {
        level.levelID = levelID;
        levels->activeLevelData = &level;
        env->UpdateEnvironment();
        return engine::RenderWorld::Get()->settings.skyTopColor;
    }
};
} // namespace

TEST_F(EnvironmentTest, ArenaBeginsAtListedLevelsAndStaysUntilTheNextAcrossRestarts) {
    const std::pair<int, Color> cases[] = {
        {700, Color::red()},   {201, Color::red()},   {208, Color::green()},
        {202, Color::green()}, {216, Color::green()}, // arena 5 of four wraps to arena 1
        {203, Color::green()},
    };
    // The order of the cases matters, because an unlisted level shows whatever the one before it
    // left.
    for (auto [id, sky] : cases)
        EXPECT_EQ(Build(id), sky) << id;
    // The index is stored as listed, 5, and wrapped only when an arena is picked.
    EXPECT_EQ(PlayerPrefKeys::GetArenaIndex(), 5);
    Restart();
    EXPECT_EQ(Build(204), Color::green()); // an unlisted level keeps the stored arena
}

TEST_F(EnvironmentTest, TheSameArenaTwiceChangesNothingAndSwitchedOffItRebuildsTheRoadEachTime) {
    Build(208);
    // White belongs to no arena, so it survives only if the next update leaves the sky alone.
    engine::RenderWorld::Get()->settings.skyTopColor = Color::white();
    EXPECT_EQ(Build(202), Color::white()); // arena 1 again: nothing reapplied
    RemoteConfigValues::isEnvironmentEnabled = false;
    int roadChanges = 0;
    auto token = EnvironmentController::OnRoadMeshChanged.Subscribe([&](int mesh) {
        EXPECT_EQ(mesh, 0);
        ++roadChanges;
    });
    Build(700);
    Build(700);
    EXPECT_EQ(roadChanges, 2);
    // Arena 1 had been applied earlier; switched off, the controller no longer remembers any arena
    // as the last one.
    EXPECT_EQ(env->lastIndex(), -1);
    EnvironmentController::OnRoadMeshChanged.Unsubscribe(token);
}

#pragma once
// The whole game on the headless host, from the splash scene on, for the bot
// to play: a fixed frame time, the given content and seed. FreshStores gives
// a run stores of its own in memory (tests, the balance report); otherwise
// the game uses whatever stores the caller set up (the data directory).
#include <cstdint>
#include <memory>

#include "platform/host/HeadlessHost.h"

namespace Game {
struct GameContent;
}

namespace Game::Autoplay {

class HeadlessGame {
public:
    HeadlessGame(std::shared_ptr<const GameContent> content, uint32_t seed);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessHost& host() { return *_host; }

    // Empty stores in memory standing on this level number, and every setting at its default.
    static void FreshStores(int level);

private:
    std::unique_ptr<engine::HeadlessHost> _host;
};

} // namespace Game::Autoplay

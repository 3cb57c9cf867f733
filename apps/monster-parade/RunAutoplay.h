#pragma once
// monster-parade --autoplay: the bot plays levels from the data directory's
// saved level on, one printed line per level and a summary, optionally a
// JSON report and screenshots. Returns the exit code (2 for bad output
// paths, checked before anything is played or written).
#include <memory>

struct CommandLine;
namespace Game {
struct GameContent;
}

int RunAutoplay(const CommandLine& cmd, std::shared_ptr<const Game::GameContent> content);

#pragma once
// Start-up jobs queued by components while the main scene is created; the
// loading panel runs one per frame.
#include <deque>
#include <functional>

namespace Game {

class LoadingHandler {
public:
    using Job = std::function<void()>;

    static void Add(Job job);
    // Runs the first queued job and removes it; does nothing when the queue is empty.
    static void Execute();
    static int Count();
    static bool IsEmpty() { return Count() == 0; }
    static void Clear();

private:
    static std::deque<Job>& Queue();
};

} // namespace Game

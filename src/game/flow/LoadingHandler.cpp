#include "game/flow/LoadingHandler.h"

namespace Game {

std::deque<LoadingHandler::Job>& LoadingHandler::Queue() {
    static std::deque<Job> queue;
    return queue;
}

void LoadingHandler::Add(Job job) {
    if (job) Queue().push_back(std::move(job));
}

void LoadingHandler::Execute() {
    auto& q = Queue();
    if (q.empty()) return;
    // Removed before it runs, so a job may queue further jobs safely.
    Job job = std::move(q.front());
    q.pop_front();
    job();
}

int LoadingHandler::Count() {
    return static_cast<int>(Queue().size());
}
void LoadingHandler::Clear() {
    Queue().clear();
}

} // namespace Game

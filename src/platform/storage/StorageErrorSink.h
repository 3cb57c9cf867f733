#pragma once
// Where the storage layer reports its errors (one line each). The host points
// it at the engine log; an empty sink writes to stderr.
#include <cstdio>
#include <functional>
#include <string_view>

namespace engine {

using StorageErrorSink = std::function<void(std::string_view)>;

inline void ReportStorageError(const StorageErrorSink& sink, std::string_view message) {
    if (sink) {
        sink(message);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
}

} // namespace engine

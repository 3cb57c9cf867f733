#pragma once
// Where RemoteConfig gets configuration values from. There is no remote service
// in this game; a fetcher stands in for one (tests plug fetchers that answer,
// fail or never answer). Without a fetcher the built-in defaults are final at once.
#include <functional>

#include "persistence/ConfigMap.h"

namespace Game {

class RemoteConfigFetcher {
public:
    // success: the values are the service's; values: settings by name (may be partial).
    using Reply = std::function<void(bool success, const ConfigMap& values)>;

    virtual ~RemoteConfigFetcher() = default;
    // Starts a fetch for the given defaults. Calls reply at most once, now or later
    // (on the main thread), or never.
    virtual void Fetch(const ConfigMap& defaults, Reply reply) = 0;
};

} // namespace Game

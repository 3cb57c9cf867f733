/*
 * Takes the loader from creation to the single point where configuration is final. Awake chooses
 * the path: with no fetcher it sets the flags at once, otherwise it builds the defaults that Start
 * passes to the fetcher. OnFetchReply then ends the wait, unless SetTimeOut ended it first. The
 * readiness flags and the event are static and shared by all loaders, while the defaults map and
 * the fetching mark belong to one loader.
 */
#include "persistence/RemoteConfig.h"

#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace Game {

namespace {
RemoteConfigFetcher*& FetcherSlot() {
    static RemoteConfigFetcher* fetcher = nullptr;
    return fetcher;
}
} // namespace

void RemoteConfig::SetFetcher(RemoteConfigFetcher* fetcher) {
    FetcherSlot() = fetcher;
}

RemoteConfigFetcher* RemoteConfig::Fetcher() {
    return FetcherSlot();
}

void RemoteConfig::ResetFlags() {
    isTimeOut = false;
    isRemoteReady = false;
    isServiceReady = false;
    isInit = false;
}

void RemoteConfig::Awake() {
    _testConfigToken = OnRemoteConfigFinished.Subscribe(this, &RemoteConfig::TestConfig);
    if (Fetcher()) {
        // The service is not ready until it answers.
        InitializeRemoteConfig();
        // Set before Start so that a fetcher which answers inside Fetch is not taken for a second
        // answer.
        _fetching = true;
        return;
    }
    isServiceReady = true;
    isInit = true;
    isRemoteReady = true;
}

void RemoteConfig::Start() {
    if (!_fetching) {
        OnRemoteConfigFinished.Raise(true);
        return;
    }
    RemoteConfigFetcher* fetcher = Fetcher();
    if (!fetcher) return; // unplugged since Awake: the loading screen will time out
    // The answer may come after this loader is destroyed, so the callback checks the reference
    // before using it.
    engine::Ref<RemoteConfig> self(this);
    fetcher->Fetch(_defaults, [self](bool success, const ConfigMap& values) {
        if (RemoteConfig* loader = self.Get()) loader->OnFetchReply(success, values);
    });
}

void RemoteConfig::OnDestroy() {
    // The event is static and outlives the loader, so a subscription left behind would call a
    // destroyed object.
    OnRemoteConfigFinished.Unsubscribe(_testConfigToken);
}

void RemoteConfig::OnFetchReply(bool success, const ConfigMap& values) {
    if (!_fetching) return; // a second answer
    _fetching = false;
    if (isInit) {
        // Timed out already: the defaults stay in force for this run, but the service is
        // there now, so the connection check may reload.
        engine::Log::Info("Remote configuration answered after the time-out; keeping the defaults");
        if (success) {
            isServiceReady = true;
            isRemoteReady = true;
        }
        return;
    }
    if (success) {
        // Values go into the fields before the flags and the event, so listeners already read the
        // fetched settings.
        RemoteConfigValues::Apply(values);
        FetchComplete(true);
        ActivateComplete(true);
        LoadRemoteConfig();
        OnRemoteConfigFinished.Raise(true);
        return;
    }
    engine::Log::Info("Remote configuration fetch failed; using the defaults");
    FetchComplete(false);
    LoadForNoConnection();
    OnRemoteConfigFinished.Raise(false);
}

void RemoteConfig::AddDefaults() {
    _defaults.Clear();
    GetDefaultValues(_defaults);
}

void RemoteConfig::GetDefaultValues(ConfigMap& map) const {
    // Reads the fields as they are now: after Apply, the map holds fetched values instead of
    // built-in ones.
    for (const RemoteConfigValues::Setting& setting : RemoteConfigValues::Settings())
        map.Add(setting.name, RemoteConfigValues::ValueOf(setting));
}

void RemoteConfig::InitializeRemoteConfig() {
    AddDefaults();
}

void RemoteConfig::LoadRemoteConfig() {
    isServiceReady = true;
    isInit = true;
    isRemoteReady = true;
}

void RemoteConfig::SetTimeOut() {
    if (isInit) return;
    isTimeOut = true;
    engine::Log::Info("Timeout");
    // isInit is still false while listeners run; isServiceReady and isRemoteReady are not touched
    // here.
    OnRemoteConfigFinished.Raise(false);
    isInit = true;
}

void RemoteConfig::LoadForNoConnection() {
    _isForced = true;
    if (isServiceReady) {
        AddDefaults();
        return;
    }
    isServiceReady = true;
    isInit = true;
    isRemoteReady = true;
}

void RemoteConfig::FetchComplete(bool) {}
void RemoteConfig::ActivateComplete(bool) {}
void RemoteConfig::TestConfig(bool) {}
void RemoteConfig::EditorRefreshRate() {}

} // namespace Game

#pragma once
// Gathers the defaults of RemoteConfigValues by name, keeps the readiness flags
// that the loading screen and the connection check read, and announces with
// OnRemoteConfigFinished that configuration is final.
//
// Without a fetcher (the game as shipped): when created it sets isServiceReady,
// isInit and isRemoteReady; when started it raises OnRemoteConfigFinished(true).
// With a fetcher: the fetch starts when the loader starts; a successful answer
// writes its values into the fields, sets the flags and raises (true); a failed
// one keeps the defaults, sets the flags and raises (false); no answer ends in
// SetTimeOut, after which a late answer changes no setting.
#include "persistence/ConfigMap.h"
#include "persistence/RemoteConfigFetcher.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Game {

class RemoteConfigValues;

class RemoteConfig : public engine::Component {
public:
    RemoteConfigValues* remoteConfigValues = nullptr;
    bool isWorkOnEditor = false;

    // The loading screen gave up waiting.
    static inline bool isTimeOut = false;
    // Configuration values are final.
    static inline bool isRemoteReady = false;
    // The configuration service is ready.
    static inline bool isServiceReady = false;
    // The loader has finished, successfully or by time-out.
    static inline bool isInit = false;

    // Raised once configuration is final: true when it became final normally, false
    // when the fetch failed or the loading screen timed out.
    static inline engine::Event<bool> OnRemoteConfigFinished;

    // The fetcher loaders use from now on (nullptr: none, the defaults are final at once).
    // It must outlive the loaders that use it.
    static void SetFetcher(RemoteConfigFetcher* fetcher);
    static RemoteConfigFetcher* Fetcher();
    // All four flags back to false, as at the start of a run.
    static void ResetFlags();

    // Builds the defaults map afresh.
    void AddDefaults();
    // Adds every setting, in declaration order, under its field name with its current value.
    void GetDefaultValues(ConfigMap& map) const;
    void InitializeRemoteConfig();
    void LoadRemoteConfig();
    // Called by the loading screen when it has waited long enough: ignored once isInit
    // is set; otherwise sets isTimeOut, logs "Timeout", raises (false) and sets isInit.
    static void SetTimeOut();
    // The no-connection path of the game manager.
    void LoadForNoConnection();

    void FetchComplete(bool success);
    void ActivateComplete(bool success);
    void TestConfig(bool success);
    void EditorRefreshRate();

    // The map built by AddDefaults.
    const ConfigMap& defaults() const { return _defaults; }
    bool isForced() const { return _isForced; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFetchReply(bool success, const ConfigMap& values);

    ConfigMap _defaults;
    bool _isForced = false;
    bool _fetching = false;
    engine::EventToken _testConfigToken;
};

} // namespace Game

#pragma once
// What the advertising facade needs of the publisher's SDK: rewarded videos,
// interstitials, banner, native advertisements, hidden videos, the channel value
// and log-in. Callbacks left empty are not called.
//
// One bridge serves a whole run: the world keeps it (in an AdsBridgeSystem that
// also advances it on unscaled time every frame); it is created on first use,
// for the channel that GameSetting names, unless the host or a test installed one.
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class World;
}

namespace Game {

class AdsBridge {
public:
    using Callback = std::function<void()>;

    // The optional notifications of one advertisement.
    struct AdCallbacks {
        Callback onLoad;
        Callback onLoadSucess;
        Callback onLoadFailed;
        Callback onAdShow;
        Callback onAdShowSuccess;
        Callback onAdShowFailed;
        Callback onAdClicked;
        Callback onAdClosed;
        Callback onAdReward;
    };

    // The SDK's interface object: what it reports about its start and the log-in.
    struct Handlers {
        Callback onInitSuccess;
        Callback onInitFailed;
        Callback onLoginSuccess;
        Callback onLoginFailed;
    };

    virtual ~AdsBridge() = default;

    // A rewarded video: success when the reward is earned, fail when it closes without,
    // callbacks.onLoadFailed when none could be loaded.
    virtual void ShowReward(Callback success, Callback fail, AdCallbacks callbacks) = 0;
    virtual void ShowInters(Callback closesuccess, AdCallbacks callbacks) = 0;
    virtual void ShowBanner(std::string_view msg, Callback onAdClicked, Callback onAdClosed) = 0;
    virtual void HidenBanner() = 0;
    virtual void ShowBigNative(AdCallbacks callbacks) = 0;
    virtual void HidenBigNative() = 0;
    virtual void ShowHidenVideo(Callback success, Callback fail) = 0;
    // x and y are normalised screen coordinates.
    virtual void ShowNativeLucency(float x, float y, AdCallbacks callbacks) = 0;
    virtual void HideNativeLucency() = 0;
    // The number that identifies the distribution channel.
    virtual int RequestChannelValue() = 0;
    virtual void Login() = 0;
    // Advances countdowns; called once per frame with the unscaled frame time.
    virtual void Tick(float unscaledDelta) { (void)unscaledDelta; }

    Handlers& handlers() { return _handlers; }

    // The bridge of the current world (created on first use).
    static AdsBridge& Instance();
    static AdsBridge& For(engine::World& world);
    // Replaces the world's bridge; returns it.
    static AdsBridge& Install(engine::World& world, std::unique_ptr<AdsBridge> bridge);
    template <class T> static T& Install(engine::World& world, std::unique_ptr<T> bridge) {
        T& ref = *bridge;
        Install(world, std::unique_ptr<AdsBridge>(std::move(bridge)));
        return ref;
    }
    // The implementation for GameSetting's channel: none for the no-ad channel, the
    // simulated SDK for every other.
    static std::unique_ptr<AdsBridge> CreateForCurrentChannel();

protected:
    Handlers _handlers;
};

} // namespace Game

/*
 * Passes the game's advertising calls to the bridge of its world. Awake makes sure that bridge
 * exists, and Start installs the log-in handlers, logs in and shows the banner. Rewarded,
 * interstitial and hidden-video requests check isActive before they reach the bridge. The banner
 * and the big native advertisement are switched as a pair, each one hiding the other.
 */
#include "services/ads/ZeltoSDKManager.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/analytics/Analytics.h"

namespace Game {

AdsBridge& ZeltoSDKManager::bridge() const {
    return AdsBridge::For(world());
}

void ZeltoSDKManager::Awake() {
    Analytics::Initialize();
    // Creates the world's bridge now, outside any frame phase.
    bridge();
}

void ZeltoSDKManager::Start() {
    // The handlers go in before Login because a bridge may run them inside that call, as the
    // simulated one does.
    AdsBridge::Handlers& handlers = bridge().handlers();
    handlers.onInitSuccess = [] { engine::Log::Error("SDK initialization sucess!"); };
    handlers.onInitFailed = [] { engine::Log::Error("SDK initialization failed!"); };
    handlers.onLoginSuccess = [] { engine::Log::Info("Login successful, enter the game..."); };
    handlers.onLoginFailed = [] { engine::Log::Error("Login failed!"); };
    OnRewardedLoaded.Raise();
    bridge().Login();
    ShowBanner();
}

void ZeltoSDKManager::ShowRewarded(Callback onFailedToDisplay, Callback onAdHiddenWithRewardReceived,
                                   Callback onAdHiddenWithoutRewardReceived) {
    if (!isActive) {
        if (onAdHiddenWithRewardReceived) onAdHiddenWithRewardReceived();
        return;
    }
    this->onFailedToDisplay = std::move(onFailedToDisplay);
    // Copied rather than moved, since the same callback is handed to the bridge below. The
    // remembered pair is not cleared after use, and a request made while inactive returns before
    // replacing it.
    this->onAdHiddenWithRewardReceived = onAdHiddenWithRewardReceived;
    AdsBridge::AdCallbacks callbacks;
    // The simulated bridge reports a failed load through onLoadFailed without calling fail, so the
    // no-reward callback is given to both and still runs once.
    callbacks.onLoadFailed = onAdHiddenWithoutRewardReceived;
    bridge().ShowReward(std::move(onAdHiddenWithRewardReceived), std::move(onAdHiddenWithoutRewardReceived),
                        std::move(callbacks));
}

void ZeltoSDKManager::ShowInterAd(Callback OnInterFinishedCallback) {
    if (!isActive) {
        if (OnInterFinishedCallback) OnInterFinishedCallback();
        return;
    }
    bridge().ShowInters({}, {});
}

void ZeltoSDKManager::ShowBanner() {
    bridge().ShowBanner("0", {}, {});
    bridge().HidenBigNative();
}

void ZeltoSDKManager::HideBanner() {
    bridge().HidenBanner();
}

void ZeltoSDKManager::ShowBigNative() {
    // The banner goes even if the bridge then declines the big native advertisement.
    HideBanner();
    bridge().ShowBigNative({});
}

void ZeltoSDKManager::HideBigNativeShowBanner() {
    bridge().HidenBigNative();
    bridge().ShowBanner("0", {}, {});
}

void ZeltoSDKManager::ShowHidden(Callback onSucess, Callback onFail) {
    // Neither callback runs when advertising is off, unlike ShowRewarded, which grants its reward.
    if (!isActive) return;
    bridge().ShowHidenVideo(std::move(onSucess), std::move(onFail));
}

void ZeltoSDKManager::ShowNativeLucency(float posX, float posY) {
    // The channel must match a listed value exactly. The simulated bridge answers 0 by default, so
    // nothing shows there until settings.channelValue is set to a listed one.
    const int channel = bridge().RequestChannelValue();
    if (std::find(std::begin(NativeLucencyChannels), std::end(NativeLucencyChannels), channel) ==
        std::end(NativeLucencyChannels))
        return;
    bridge().ShowNativeLucency(posX, posY, {});
}

void ZeltoSDKManager::RewardedCallback(bool success) {
    if (success) {
        if (onAdHiddenWithRewardReceived) onAdHiddenWithRewardReceived();
    } else if (onFailedToDisplay) {
        onFailedToDisplay();
    }
}

} // namespace Game

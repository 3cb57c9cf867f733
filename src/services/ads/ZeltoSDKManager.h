#pragma once
// The one way the game asks for advertisements. It decides only whether
// advertising is active: while it is, requests go to the SDK bridge; once it is
// turned off, rewarded requests grant their reward at once and every other
// request does nothing.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/ads/AdsBridge.h"

namespace Game {

class ZeltoSDKManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Channel values whose builds show the translucent native advertisement.
    static constexpr int NativeLucencyChannels[] = {75421005, 75421007, 75431238};

    bool isActive = true;
    // The callbacks of the last rewarded request (see RewardedCallback).
    Callback onAdHiddenWithRewardReceived;
    Callback onFailedToDisplay;
    // Raised once when the facade starts.
    engine::Event<> OnRewardedLoaded;
    // Never raised.
    static inline engine::Event<> OnMaxSDKInitialized;
    bool isOptIn = false;

    // Ends in exactly one of: the reward callback, the no-reward callback, or silence
    // (the bridge declined: no network, no advertisement ready, one already showing).
    void ShowRewarded(Callback onFailedToDisplay, Callback onAdHiddenWithRewardReceived,
                      Callback onAdHiddenWithoutRewardReceived);
    void ShowRewarded() {}
    // With advertising active the callback is not run.
    void ShowInterAd(Callback OnInterFinishedCallback = {});
    void ShowBanner();
    void HideBanner();
    // Hides the banner first.
    void ShowBigNative();
    // Shows the banner afterwards.
    void HideBigNativeShowBanner();
    void ShowHidden(Callback onSucess, Callback onFail);
    // Only on the channels listed in NativeLucencyChannels.
    void ShowNativeLucency(float posX, float posY);
    bool HasRewarded() const { return true; }
    // Runs the remembered reward callback when success, else the remembered failure one.
    void RewardedCallback(bool success);
    void TurnOffAds() { isActive = false; }
    void ShowDebugger() {}
    void InitAds() {}

    AdsBridge& bridge() const;

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Game

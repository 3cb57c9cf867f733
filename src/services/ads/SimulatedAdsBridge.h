#pragma once
// A stand-in for the publisher's SDK. Videos and interstitials are full-screen
// overlays, the big and the translucent native advertisements are panels, the
// banner is a strip; the bridge only keeps their state (what shows, the
// countdown left, the toast) for a UI to draw and for tests to read.
//
// A rewarded or hidden video pauses the game (time scale 0) and counts down on
// unscaled time; when it ends, the game resumes (time scale 1) and the reward
// is granted or withheld as the answer says. Its close button withholds the
// reward. Without a network, or with no advertisement to fill the request, a
// rewarded request shows a toast and calls nothing.
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "services/ads/AdsBridge.h"

namespace Game {

class SimulatedAdsBridge : public AdsBridge {
public:
    // How the simulated SDK answers requests.
    enum class Answer {
        Reward,     // advertisements show; a video watched to its end earns the reward
        NoReward,   // advertisements show; a video ends without the reward
        NoFill,     // nothing to show
        NoNetwork,  // no connection: nothing shows, log-in fails
        LoadFailed, // a rewarded video fails to load (reported to its load-failed callback)
    };
    enum class Overlay { None, Rewarded, HiddenVideo, Interstitial };

    struct Settings {
        float videoSeconds = 5.0f;
        // An interstitial closes itself after this long; 0 keeps it until closed.
        float interstitialSeconds = 5.0f;
        float toastSeconds = 2.0f;
        // What RequestChannelValue answers.
        int channelValue = 0;
    };

    struct Counts {
        int rewarded = 0;
        int hiddenVideos = 0;
        int interstitials = 0;
        int banners = 0;
        int bigNatives = 0;
        int nativeLucencies = 0;
        int toasts = 0;
        int logins = 0;
    };

    static constexpr std::string_view NoNetworkToast = "请连接网络！";
    static constexpr std::string_view NoFillToast = "暂时没有广告！";

    Settings settings;
    Answer answer = Answer::Reward;

    void ShowReward(Callback success, Callback fail, AdCallbacks callbacks) override;
    void ShowInters(Callback closesuccess, AdCallbacks callbacks) override;
    void ShowBanner(std::string_view msg, Callback onAdClicked, Callback onAdClosed) override;
    void HidenBanner() override;
    void ShowBigNative(AdCallbacks callbacks) override;
    void HidenBigNative() override;
    void ShowHidenVideo(Callback success, Callback fail) override;
    void ShowNativeLucency(float x, float y, AdCallbacks callbacks) override;
    void HideNativeLucency() override;
    int RequestChannelValue() override { return settings.channelValue; }
    void Login() override;
    void Tick(float unscaledDelta) override;

    // The close button of the full-screen overlay (a video closes without its reward).
    void CloseOverlay();
    // The close buttons of the panels and the banner.
    void CloseBigNative();
    void CloseNativeLucency();
    void CloseBanner();

    Overlay overlay() const { return _overlay; }
    // Seconds until the overlay ends by itself (0 when it waits to be closed).
    float countdownLeft() const { return _countdown; }
    bool bannerShowing() const { return _banner; }
    const std::string& bannerMessage() const { return _bannerMessage; }
    bool bigNativeShowing() const { return _bigNative; }
    bool nativeLucencyShowing() const { return _nativeLucency; }
    engine::Vector2 nativeLucencyPosition() const { return _nativeLucencyPosition; }
    // The toast on screen ("" when none) and how long it stays.
    const std::string& toastText() const { return _toast; }
    float toastTimeLeft() const { return _toastLeft; }
    bool loggedIn() const { return _loggedIn; }
    const Counts& counts() const { return _counts; }

private:
    bool CanShow() const { return answer != Answer::NoFill && answer != Answer::NoNetwork; }
    void ShowToast(std::string_view text);
    void StartVideo(Overlay kind, Callback success, Callback fail, AdCallbacks callbacks);
    // Ends the full-screen overlay; watched: the video ran to its end.
    void EndOverlay(bool watched);

    Overlay _overlay = Overlay::None;
    float _countdown = 0.0f;
    bool _rewardOnEnd = false;
    Callback _success;
    Callback _fail;
    AdCallbacks _overlayCallbacks;

    bool _banner = false;
    std::string _bannerMessage;
    Callback _bannerClosed;
    bool _bigNative = false;
    AdCallbacks _bigNativeCallbacks;
    bool _nativeLucency = false;
    engine::Vector2 _nativeLucencyPosition;
    AdCallbacks _nativeLucencyCallbacks;

    std::string _toast;
    float _toastLeft = 0.0f;
    bool _initialized = false;
    bool _loggedIn = false;
    Counts _counts;
};

} // namespace Game

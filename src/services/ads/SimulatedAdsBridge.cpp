/*
 * Answers advertisement requests according to the answer setting and keeps one full-screen overlay
 * slot, separate from the banner, the two native panels and the toast. An accepted request fills
 * its slot and stores its callbacks there. Tick runs the overlay down on unscaled time, and both a
 * finished countdown and the close button end in EndOverlay. Callbacks run synchronously inside
 * these calls, so a caller can be re-entered before its request returns.
 */
#include "services/ads/SimulatedAdsBridge.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Game {

namespace {
void Call(const AdsBridge::Callback& callback) {
    if (callback) callback();
}
} // namespace

void SimulatedAdsBridge::ShowToast(std::string_view text) {
    _toast = text;
    _toastLeft = settings.toastSeconds;
    ++_counts.toasts;
}

// Connection and fill are checked before the overlay, so those answers raise their toast even
// while another advertisement shows. With LoadFailed, onLoad and then onLoadFailed run; fail is
// not called and the rewarded count stays as it was.
void SimulatedAdsBridge::ShowReward(Callback success, Callback fail, AdCallbacks callbacks) {
    if (answer == Answer::NoNetwork) {
        ShowToast(NoNetworkToast);
        return;
    }
    if (answer == Answer::NoFill) {
        ShowToast(NoFillToast);
        return;
    }
    if (_overlay != Overlay::None) {
        engine::Log::Info("Rewarded video declined: an advertisement is already showing");
        return;
    }
    Call(callbacks.onLoad);
    if (answer == Answer::LoadFailed) {
        Call(callbacks.onLoadFailed);
        return;
    }
    ++_counts.rewarded;
    StartVideo(Overlay::Rewarded, std::move(success), std::move(fail), std::move(callbacks));
}

// Unlike a rewarded request, a refusal here runs fail whatever the cause, and raises no toast.
void SimulatedAdsBridge::ShowHidenVideo(Callback success, Callback fail) {
    if (!CanShow() || answer == Answer::LoadFailed || _overlay != Overlay::None) {
        Call(fail);
        return;
    }
    ++_counts.hiddenVideos;
    StartVideo(Overlay::HiddenVideo, std::move(success), std::move(fail), {});
}

// Tick ends an overlay only if its countdown was above zero, so a videoSeconds of 0 becomes 1e-6;
// a plain 0 would leave the game paused until the close button was used.
void SimulatedAdsBridge::StartVideo(Overlay kind, Callback success, Callback fail, AdCallbacks callbacks) {
    Call(callbacks.onLoadSucess);
    _overlay = kind;
    // A video always ends by itself, at the latest on the next frame.
    _countdown = settings.videoSeconds > 0.0f ? settings.videoSeconds : 1e-6f;
    // Fixed when the video starts, so changing the answer during playback does not alter this
    // video's reward.
    _rewardOnEnd = answer == Answer::Reward;
    _success = std::move(success);
    _fail = std::move(fail);
    _overlayCallbacks = std::move(callbacks);
    engine::Time::SetTimeScale(0.0f);
    Call(_overlayCallbacks.onAdShow);
    Call(_overlayCallbacks.onAdShowSuccess);
}

void SimulatedAdsBridge::ShowInters(Callback closesuccess, AdCallbacks callbacks) {
    if (!CanShow() || _overlay != Overlay::None) {
        Call(callbacks.onLoadFailed);
        return;
    }
    ++_counts.interstitials;
    _overlay = Overlay::Interstitial;
    // Used as it is: with 0, Tick skips the overlay and it stays until CloseOverlay. The time
    // scale is not touched, so the game keeps running behind an interstitial.
    _countdown = settings.interstitialSeconds;
    _rewardOnEnd = false;
    _success = std::move(closesuccess);
    _fail = nullptr;
    _overlayCallbacks = std::move(callbacks);
    Call(_overlayCallbacks.onLoadSucess);
    Call(_overlayCallbacks.onAdShow);
    Call(_overlayCallbacks.onAdShowSuccess);
}

// The watched flag matters only for videos; an interstitial reports onAdClosed and then its close
// callback either way. For a video with the answer Reward, running to the end gives onAdReward,
// onAdClosed, success, while closing it early gives onAdClosed, fail.
void SimulatedAdsBridge::EndOverlay(bool watched) {
    if (_overlay == Overlay::None) return;
    const Overlay kind = _overlay;
    // Taken out first: a callback may ask for the next advertisement.
    Callback success = std::move(_success);
    Callback fail = std::move(_fail);
    AdCallbacks callbacks = std::move(_overlayCallbacks);
    _success = nullptr;
    _fail = nullptr;
    _overlayCallbacks = {};
    _overlay = Overlay::None;
    _countdown = 0.0f;

    if (kind == Overlay::Interstitial) {
        Call(callbacks.onAdClosed);
        Call(success);
        return;
    }
    // Must come before the callbacks: one of them may start another video, and resuming afterwards
    // would undo that video's pause.
    engine::Time::SetTimeScale(1.0f);
    const bool rewarded = watched && _rewardOnEnd;
    if (rewarded) Call(callbacks.onAdReward);
    Call(callbacks.onAdClosed);
    Call(rewarded ? success : fail);
}

void SimulatedAdsBridge::CloseOverlay() {
    EndOverlay(false);
}

void SimulatedAdsBridge::ShowBanner(std::string_view msg, Callback onAdClicked, Callback onAdClosed) {
    (void)onAdClicked;
    if (!CanShow()) return;
    // Showing a banner that is already up replaces its message and close callback but counts once,
    // so two calls in a row leave banners at 1.
    if (!_banner) ++_counts.banners;
    _banner = true;
    _bannerMessage = msg;
    _bannerClosed = std::move(onAdClosed);
}

void SimulatedAdsBridge::HidenBanner() {
    _banner = false;
    _bannerClosed = nullptr;
}

void SimulatedAdsBridge::CloseBanner() {
    if (!_banner) return;
    // Moved out before HidenBanner, which drops the stored callback without running it. Hiding
    // from code is therefore silent, and only the close button reports onAdClosed.
    Callback closed = std::move(_bannerClosed);
    HidenBanner();
    Call(closed);
}

void SimulatedAdsBridge::ShowBigNative(AdCallbacks callbacks) {
    if (!CanShow()) {
        Call(callbacks.onLoadFailed);
        return;
    }
    if (!_bigNative) ++_counts.bigNatives;
    _bigNative = true;
    _bigNativeCallbacks = std::move(callbacks);
    Call(_bigNativeCallbacks.onAdShow);
}

void SimulatedAdsBridge::HidenBigNative() {
    _bigNative = false;
    _bigNativeCallbacks = {};
}

void SimulatedAdsBridge::CloseBigNative() {
    if (!_bigNative) return;
    Callback closed = std::move(_bigNativeCallbacks.onAdClosed);
    HidenBigNative();
    Call(closed);
}

void SimulatedAdsBridge::ShowNativeLucency(float x, float y, AdCallbacks callbacks) {
    if (!CanShow()) {
        Call(callbacks.onLoadFailed);
        return;
    }
    if (!_nativeLucency) ++_counts.nativeLucencies;
    _nativeLucency = true;
    _nativeLucencyPosition = {x, y};
    _nativeLucencyCallbacks = std::move(callbacks);
    Call(_nativeLucencyCallbacks.onAdShow);
}

void SimulatedAdsBridge::HideNativeLucency() {
    _nativeLucency = false;
    _nativeLucencyCallbacks = {};
}

void SimulatedAdsBridge::CloseNativeLucency() {
    if (!_nativeLucency) return;
    Callback closed = std::move(_nativeLucencyCallbacks.onAdClosed);
    HideNativeLucency();
    Call(closed);
}

// Initialization is reported until it succeeds once, log-in on each call. Offline, the first call
// runs onInitFailed and onLoginFailed; a second call online runs onInitSuccess and onLoginSuccess;
// a third runs onLoginSuccess alone.
void SimulatedAdsBridge::Login() {
    ++_counts.logins;
    const bool online = answer != Answer::NoNetwork;
    if (!_initialized) {
        _initialized = online;
        Call(online ? _handlers.onInitSuccess : _handlers.onInitFailed);
    }
    _loggedIn = online;
    Call(online ? _handlers.onLoginSuccess : _handlers.onLoginFailed);
}

// Needs the unscaled delta: a video sets the time scale to 0, so a scaled delta would never bring
// its countdown to an end.
void SimulatedAdsBridge::Tick(float unscaledDelta) {
    if (_toastLeft > 0.0f) {
        _toastLeft -= unscaledDelta;
        if (_toastLeft <= 0.0f) {
            _toastLeft = 0.0f;
            _toast.clear();
        }
    }
    if (_overlay != Overlay::None && _countdown > 0.0f) {
        _countdown -= unscaledDelta;
        if (_countdown <= 0.0f) EndOverlay(true);
    }
}

} // namespace Game

#pragma once
// The bridge of the ad-free channel: it shows nothing. A rewarded or hidden
// video counts as watched at once, so rewards stay reachable; every other
// request does nothing.
#include "services/ads/AdsBridge.h"

namespace Game {

class NoAdsBridge : public AdsBridge {
public:
    void ShowReward(Callback success, Callback, AdCallbacks) override {
        if (success) success();
    }
    void ShowInters(Callback, AdCallbacks) override {}
    void ShowBanner(std::string_view, Callback, Callback) override {}
    void HidenBanner() override {}
    void ShowBigNative(AdCallbacks) override {}
    void HidenBigNative() override {}
    void ShowHidenVideo(Callback success, Callback) override {
        if (success) success();
    }
    void ShowNativeLucency(float, float, AdCallbacks) override {}
    void HideNativeLucency() override {}
    int RequestChannelValue() override { return 0; }
    void Login() override {
        if (_handlers.onInitSuccess) _handlers.onInitSuccess();
        if (_handlers.onLoginSuccess) _handlers.onLoginSuccess();
    }
};

} // namespace Game

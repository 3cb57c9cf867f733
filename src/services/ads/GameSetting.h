/*
 * Holds one channel value and tells which of the listed channels it is, so exactly one of the
 * queries is true for a listed value. Instance is null until Awake runs and again once the
 * component it points to is destroyed.
 */
#pragma once
// Names the distribution channel of the build; the advertising bridge picks its
// implementation from it.
#include "platform/core/Component.h"

namespace Game {

class GameSetting : public engine::Component {
public:
    enum class ChannelType { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };

    static inline GameSetting* Instance = nullptr;

    ChannelType appChannelType = ChannelType::Android;

    explicit GameSetting(ChannelType channel = ChannelType::Android) : appChannelType(channel) {}

    bool IsAndroid() const { return appChannelType == ChannelType::Android; }
    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
    bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // If a later component has already taken Instance, destroying the earlier one must leave
        // it set.
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace Game

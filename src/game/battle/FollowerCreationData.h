#pragma once
// The catalogue record of one base monster kind: its card values, its look and
// its merged and diamond forms. A form whose card is a video card has an
// animated picture (its clip exists only while the game uses video cards).
#include <memory>
#include <string>

#include "game/battle/CardController.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonsterLook.h"
#include "platform/render/Sprite.h"
#include "platform/video/VideoClip.h"

namespace Game {

struct FollowerCreationData {
    FollowerType type = FollowerType::None;
    std::string name;
    std::string IPSafeName;
    int cost = 0;
    int power = 0;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> spriteGrey;
    bool isVideoCard = false;
    std::shared_ptr<engine::VideoClip> video;
    MonsterLook model;
    CardTier cardTier = CardTier::Tier1;
    // Name of the animation set the monster uses ("" for the default one).
    std::string customAnimationController;

    bool canMerge = true;
    FollowerType mergedType = FollowerType::None;
    std::string mergedName;
    std::string IPSafeMergedName;
    int mergedCost = 0;
    int mergedPower = 0;
    std::shared_ptr<engine::Sprite> mergedSprite;
    bool mergedIsVideoCard = false;
    std::shared_ptr<engine::VideoClip> mergedVideo;
    MonsterLook mergedModel;

    bool canMergeDiamond = false;
    FollowerType diamondMergedType = FollowerType::None;
    std::string diamondMergedName;
    std::string IPSafeDiamondMergedName;
    int diamondMergedCost = 0;
    int diamondMergedPower = 0;
    std::shared_ptr<engine::Sprite> diamondMergedSprite;
    bool diamondMergedIsVideoCard = false;
    std::shared_ptr<engine::VideoClip> diamondMergedVideo;
    MonsterLook diamondMergedModel;
};

} // namespace Game

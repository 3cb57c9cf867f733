#pragma once
// A card: the token of one monster kind, on the road, in the player's hand at
// the finish or as an enemy card. On the road it swings idly, shows its cost
// in green or red against the gold held (and its picture grey when it cannot
// be paid; a video card's animated picture pauses on the grey still then), glows with two or three stars when
// taking it would merge or diamond-merge with the crowd, fills its meter as coins hit it, and when taken
// flies to the runner's crowd and turns into a follower.
#include <memory>
#include <string>

#include "game/battle/FollowerController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Ease.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextLabel;
class Transform;
class VideoClip;
class VideoPlayer;
} // namespace engine

namespace Game {

class FillController;
class FollowersController;

class CardController : public engine::Component {
public:
    // Selects the card's background. Merged monsters show Tier3, diamond ones Tier4.
    enum class CardTier : int32_t { Tier1 = 0, Tier2 = 1, Tier3 = 2, Tier4 = 3 };

    // Parts of the card template.
    engine::Transform* card = nullptr; // the body that swings and flies
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* powerText = nullptr;
    engine::TextLabel* costText = nullptr;
    engine::SpriteRenderer* characterImage = nullptr;
    // Its object's active state tells whether the cost label is shown.
    engine::SpriteRenderer* costBackground = nullptr;
    engine::SpriteRenderer* rewardedBackground = nullptr;
    engine::SpriteRenderer* cardBackground = nullptr;
    std::shared_ptr<engine::Material> rewardedMaterial;
    engine::ParticleSystem* cardGlowParticle = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::MeshRenderer* nameTagRenderer = nullptr;
    FillController* fillController = nullptr;
    // The animated picture of a video card, over the still picture's place; its
    // object stays hidden on other cards.
    engine::SpriteRenderer* videoRenderer = nullptr;
    engine::VideoPlayer* videoPlayer = nullptr;
    engine::GameObject* star2 = nullptr; // taking the card merges
    engine::GameObject* star3 = nullptr; // taking the card diamond-merges

    FollowerType followerType = FollowerType::None;
    std::string name;
    std::string IPSafeName;
    int cost = 0;
    int power = 0;
    bool isVideoCard = false;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::VideoClip> video;
    CardTier cardTier = CardTier::Tier1;
    std::shared_ptr<engine::Sprite> spriteGrey;
    engine::Color greenColor{0.27f, 0.8f, 0.33f, 1.0f};
    engine::Color redColor{0.92f, 0.25f, 0.22f, 1.0f};
    engine::Color hitColor{1.0f, 0.85f, 0.3f, 1.0f};
    bool isPlayable = false;
    bool isRewarded = false;
    std::shared_ptr<engine::Material> greenMaterial;
    std::shared_ptr<engine::Material> redMaterial;
    bool isIdleAnimationActive = true;
    float startRotation = -12.0f;
    float endRotation = 12.0f;
    float rotateDuration = 1.3f;
    engine::Ease rotateEase = engine::Ease::InOutSine;
    float moveDuration = 0.6f;
    // Unaffordable contacts so far (the runner fails on the configured count).
    int failCount = 0;
    // Distance along the road, in road splines.
    double distance = 0.0;

    void SetCardDetails();
    void StartIdleAnimation();
    // count is the crowd size (not used: the crowd is asked directly).
    void ActivateGlowIfCanMerge(int count);
    void UpdateCostColor(int moneyHeld);
    void ActivateGlow();
    void DeactivateGlow();
    void ActivateStar(bool diamond);
    void DeactivateStar();
    bool IsCostLabelActive() const;
    void HideCostAndImage();
    void ShowCostAndImage();
    void KillAnimations();
    void FlashCardColor();
    // A coin of value amount hit the card.
    void OnMoneyHit(int amount);
    // Flies the card to the crowd (targetPosition: local, under the runner's follower
    // anchor) and turns it into a follower.
    void ActivateCard(engine::Vector3 targetPosition);
    // Off for 0.3 s when on: every road card ignores the runner just after a card is taken.
    void DisableColliderTemporary();
    void RecalculateDistance();

    engine::Collider* collider() const { return _collider; }
    // The number the cost label shows.
    int shownCost() const { return _shownCost; }
    bool isGlowing() const;
    bool isFlying() const { return _flying; }
    // The card shows its animated picture (a video card while the game uses them).
    bool showsVideo() const { return _showsVideo; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    FollowersController* Crowd() const;
    // A video card's picture: the animation, or the grey still while it cannot be paid.
    void ShowVideo(bool playing);

    engine::Ref<FollowersController> _followersController;
    engine::Transform* _deckTransform = nullptr;
    engine::Collider* _collider = nullptr;
    int _shownCost = 0;
    bool _flying = false;
    bool _started = false;
    bool _showsVideo = false;
    engine::EventToken _moneyToken, _countToken, _collectedToken;
};

using CardTier = CardController::CardTier;

} // namespace Game

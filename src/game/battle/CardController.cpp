/*
 * Runs a card from its first look to its flight into the crowd. Start fills in texts and pictures;
 * road cards then also swing, glow and recolour by subscribing to gold and crowd-size changes,
 * while hand cards stop before that. Coin hits go through OnMoneyHit until the meter is full,
 * which calls ActivateCard, and that flight ends in AddFollower. _flying marks a taken card for
 * good, and _showsVideo, set in SetCardDetails, guards the calls to ShowVideo.
 */
#include "game/battle/CardController.h"

#include "game/battle/FillController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "platform/video/VideoPlayer.h"
#include "services/quality/GraphicQualityController.h"

namespace Game {

using engine::Quaternion;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

namespace {

GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}

engine::GameObject* Runner() {
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    return levels ? levels->playerController : nullptr;
}

void SetAlpha(engine::SpriteRenderer* r, float a) {
    if (r) r->color.a = a;
}

} // namespace

// Uses the cached reference while it lives and otherwise looks the crowd up from the runner, so it
// also works before Start has cached it. Null when there is no runner to ask.
FollowersController* CardController::Crowd() const {
    if (FollowersController* f = _followersController.Get()) return f;
    engine::GameObject* runner = Runner();
    return runner ? runner->GetComponent<FollowersController>() : nullptr;
}

void CardController::Start() {
    _started = true;
    GameplayController* hub = Hub();
    if (hub) distance = hub->CalculateDistance(transform()->position());
    _followersController = Crowd();
    _collider = GetComponent<engine::Collider>();
    // Must precede UpdateCostColor, which relies on _showsVideo and on the cost label's active
    // state, both settled here.
    SetCardDetails();
    if (isPlayable) return; // the finish's placement drives hand cards
    StartIdleAnimation();
    // The events report later changes, so the present crowd and gold are applied by hand first.
    ActivateGlowIfCanMerge(0);
    auto* gold = hub ? dynamic_cast<CurrencyController*>(hub->currencyController) : nullptr;
    UpdateCostColor(gold ? gold->currencyAmount() : 0);
    _moneyToken = CurrencyController::OnMoneyHeldChanged.Subscribe([this](int m) { UpdateCostColor(m); });
    _countToken =
        FollowersController::OnFollowerCountChanged.Subscribe([this](int n) { ActivateGlowIfCanMerge(n); });
}

void CardController::OnDestroy() {
    // The tweens run on three targets: the root, the body and this component. All are killed,
    // since some of their callbacks capture this.
    Tweens::Kill(transform());
    if (card) Tweens::Kill(card);
    Tweens::Kill(this);
    CurrencyController::OnMoneyHeldChanged.Unsubscribe(_moneyToken);
    FollowersController::OnFollowerCountChanged.Unsubscribe(_countToken);
    PlayerCollisionHandler::OnCollectedCard.Unsubscribe(_collectedToken);
}

void CardController::SetCardDetails() {
    GameManager* gm = GameManager::Instance;
    const bool safeNames = gm && gm->useIPSafeNamesOnCards;
    if (nameText) nameText->SetText(safeNames ? IPSafeName : name);
    if (powerText) powerText->SetText(std::to_string(power));
    _shownCost = cost;
    if (costText) costText->SetText(std::to_string(cost));
    if (characterImage) characterImage->sprite = sprite;
    // The clip needs every one of these parts, so ShowVideo can use videoRenderer and videoPlayer
    // unchecked as long as it is called only when this is true.
    _showsVideo = isVideoCard && gm && gm->useVideoCards && video && videoRenderer && videoPlayer;
    if (_showsVideo) {
        // The still picture stands in until the clip's first frame is ready.
        if (!videoRenderer->sprite) videoRenderer->sprite = sprite;
        videoPlayer->targetSprite = videoRenderer;
        videoPlayer->SetClip(video);
        ShowVideo(true);
    }
    if (!isRewarded) {
        if (rewardedBackground) rewardedBackground->gameObject()->SetActive(false);
        return;
    }
    // While the cost label is off, IsCostLabelActive is false, so UpdateCostColor leaves the
    // rewarded material alone.
    if (costBackground) costBackground->gameObject()->SetActive(false);
    if (cardBackground) cardBackground->gameObject()->SetActive(false);
    if (rewardedBackground) rewardedBackground->gameObject()->SetActive(true);
    if (renderer && rewardedMaterial) renderer->SetSharedMaterial(rewardedMaterial);
}

void CardController::StartIdleAnimation() {
    if (!isIdleAnimationActive || !card || GraphicQualityController::IsLow()) return;
    // The yoyo runs from the rotation found at its start, so the body is set there first: with the
    // defaults it swings from -12 to 12 degrees and back, 1.3 s each way.
    card->SetLocalRotation(Quaternion::Euler(0, startRotation, 0));
    Tweens::LocalRotateTo(card, Vector3(0, endRotation, 0), rotateDuration)
        .SetEase(rotateEase)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Runs again on each crowd-size change. CanFollowerMerge also fills in diamond, which picks star3
// over star2. A missing crowd, hub or template counts as no merge.
void CardController::ActivateGlowIfCanMerge(int) {
    FollowersController* crowd = Crowd();
    GameplayController* hub = Hub();
    auto* monsters = hub ? dynamic_cast<MonstersManager*>(hub->monstersManager) : nullptr;
    const MonstersData::FollowerTemplate* t = monsters ? monsters->GetFollowerOfType(followerType) : nullptr;
    bool diamond = false;
    if (crowd && t && crowd->CanFollowerMerge(t->followerData, diamond)) {
        ActivateGlow();
        ActivateStar(diamond);
    } else {
        DeactivateGlow();
        DeactivateStar();
    }
}

void CardController::UpdateCostColor(int moneyHeld) {
    // Holding exactly the cost is enough: at cost 50, 49 gold is short and 50 is not. The full
    // cost is compared, not what is left on the label.
    const bool short_ = moneyHeld < cost;
    if (costBackground) costBackground->color = short_ ? redColor : greenColor;
    // The picture turns grey while the card cannot be paid; an animated one stops
    // on the grey still and plays again once the gold is there.
    if (!isRewarded && !isPlayable && characterImage && spriteGrey) {
        characterImage->sprite = short_ ? spriteGrey : sprite;
        if (_showsVideo) ShowVideo(!short_);
    }
    if (!isPlayable && IsCostLabelActive() && RemoteConfigValues::isCardMaterialChangeOnCostEnabled &&
        Prefs::GetInt(PlayerPrefKeys::CardFrameIndex, 0) == 0) {
        const auto& m = short_ ? redMaterial : greenMaterial;
        if (m) {
            if (renderer) renderer->SetSharedMaterial(m);
            if (nameTagRenderer) nameTagRenderer->SetSharedMaterial(m);
        }
    }
}

void CardController::ShowVideo(bool playing) {
    if (characterImage) characterImage->gameObject()->SetActive(!playing);
    videoRenderer->gameObject()->SetActive(playing);
    if (playing)
        videoPlayer->Play();
    else
        videoPlayer->Pause();
}

void CardController::ActivateGlow() {
    if (!cardGlowParticle) return;
    // Called on each crowd change while a merge is possible; this check keeps an effect already
    // running from being started again.
    if (!cardGlowParticle->gameObject()->activeSelf()) {
        cardGlowParticle->gameObject()->SetActive(true);
        cardGlowParticle->Play();
    }
}

void CardController::DeactivateGlow() {
    if (cardGlowParticle) cardGlowParticle->gameObject()->SetActive(false);
}

bool CardController::isGlowing() const {
    // Hidden parents count here, unlike in IsCostLabelActive, which reads the label's own switch.
    return cardGlowParticle && cardGlowParticle->gameObject()->activeInHierarchy();
}

void CardController::ActivateStar(bool diamond) {
    if (star3) star3->SetActive(diamond);
    if (star2) star2->SetActive(!diamond);
}

void CardController::DeactivateStar() {
    if (star2) star2->SetActive(false);
    if (star3) star3->SetActive(false);
}

bool CardController::IsCostLabelActive() const {
    return costBackground && costBackground->gameObject()->activeSelf();
}

void CardController::HideCostAndImage() {
    if (costBackground) costBackground->gameObject()->SetActive(false);
    // Alpha hides the pictures, so the active flags by which ShowVideo chooses between still and
    // clip stay as they are.
    SetAlpha(characterImage, 0.0f);
    if (isVideoCard) SetAlpha(videoRenderer, 0.0f);
}

void CardController::ShowCostAndImage() {
    if (costBackground) costBackground->gameObject()->SetActive(true);
    SetAlpha(characterImage, 1.0f);
    if (isVideoCard) SetAlpha(videoRenderer, 1.0f);
}

void CardController::KillAnimations() {
    if (card) Tweens::Kill(card);
}

void CardController::FlashCardColor() {
    if (!renderer) return;
    std::shared_ptr<engine::Material> m = renderer->material();
    engine::Material* mat = m.get();
    // Fades to hitColor in 0.1 s, then jumps to white, whatever the colour was before.
    Tweens::To([mat] { return mat->color(); }, [mat](engine::Color c) { mat->SetColor(c); }, hitColor, 0.1f)
        .SetTarget(this)
        .OnComplete([mat] { mat->SetColor(engine::Color::white()); });
}

void CardController::OnMoneyHit(int amount) {
    FlashCardColor();
    _shownCost -= amount;
    if (costText) costText->SetText(std::to_string(_shownCost));
    // A hit of 5 on a cost of 50 lowers the label by 5 and fills a 0.1 share. A cost of 0 takes
    // the full share, which avoids dividing by zero.
    float share = cost > 0 ? static_cast<float>(amount) / static_cast<float>(cost) : 1.0f;
    if (fillController && fillController->Fill(share, 0.1f)) {
        if (_collider) _collider->SetEnabled(false);
        FollowersController* crowd = Crowd();
        ActivateCard(crowd ? crowd->GetNextFollowerPosition() : Vector3::zero());
    }
}

void CardController::ActivateCard(Vector3 targetPosition) {
    // One card gives one follower, so a second call must not start another flight.
    if (_flying) return;
    _flying = true;
    KillAnimations();
    HideCostAndImage();
    DeactivateGlow();
    DeactivateStar();
    Transform* root = transform();
    engine::GameObject* runnerObject = Runner();
    auto* runner = runnerObject ? runnerObject->GetComponent<PlayerController>() : nullptr;
    Transform* anchor =
        runner && runner->tracker2 ? runner->tracker2 : (runnerObject ? runnerObject->transform() : nullptr);
    // The world position is kept while the parent changes, so the card does not jump; the local
    // move below is then measured from the anchor.
    if (anchor) root->SetParent(anchor, true);
    if (RemoteConfigValues::spawnInFrontOfPlayer && runnerObject)
        Tweens::MoveTo(root, runnerObject->transform()->position() + Vector3::forward() * 5.0f, moveDuration);
    else
        Tweens::LocalMoveTo(root, targetPosition, moveDuration);
    Tweens::ScaleTo(root, 0.65f, moveDuration * 0.5f);
    if (card) card->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    Vector3 euler = root->localRotation().eulerAngles();
    // With moveDuration 0.6 the card is down to 0.65 scale at 0.3 s and ends its move at 0.6 s.
    // The follower is added then, while the card shrinks for another 0.6 s before it is switched
    // off.
    Tweens::LocalRotateTo(root, Vector3(90, euler.y, euler.z), moveDuration).OnComplete([this, root] {
        Tweens::ScaleTo(root, 0.15f, 0.6f).OnComplete([root] { root->gameObject()->SetActive(false); });
        if (FollowersController* crowd = Crowd()) crowd->AddFollower(followerType);
    });
}

void CardController::DisableColliderTemporary() {
    // A collider already off was switched off elsewhere, and the delayed call must not turn it on.
    // The _flying check does the same for a card taken within the 0.3 s.
    if (!_collider || !_collider->enabled()) return;
    _collider->SetEnabled(false);
    Tweens::DelayedCall(0.3f, [this] {
        if (!_flying && _collider) _collider->SetEnabled(true);
    }).SetTarget(this);
}

void CardController::RecalculateDistance() {
    if (GameplayController* hub = Hub()) distance = hub->CalculateDistance(transform()->position());
}

} // namespace Game

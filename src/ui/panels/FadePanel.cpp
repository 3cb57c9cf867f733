/*
 * Plays the screen cover as tweens in three variants, each going through the same two steps:
 * Closed when the screen is covered, Finished when the cover is gone. PlayFadeAnimation stores the
 * two callbacks in a slot of _transitions and passes the slot's index through the tween callbacks.
 * A variant whose images are not set runs both steps at once, inside the call, so callers still
 * get their callbacks.
 */
#include "ui/panels/FadePanel.h"

#include <algorithm>

#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Game::UI::Panels {

using engine::Ease;
using engine::Tweens;
using engine::Vector2;

namespace {
constexpr float kSlideSeconds = 0.25f;
constexpr float kSlideHoldSeconds = 0.15f;
constexpr float kGrowScale = 50.0f;

engine::Tween MoveAnchored(engine::RectTransform* rt, Vector2 to, float seconds) {
    return Tweens::To([rt] { return rt->anchoredPosition(); },
                      [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, seconds)
        .SetTarget(rt)
        .SetUpdate(true);
}
} // namespace

void FadePanel::Awake() {
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    _canvasGroup->SetAlpha(0.0f);
    _canvasGroup->SetBlocksRaycasts(false);
    _transitions.reserve(4);
}

// Reuses the first free slot and grows the list only when all are taken. Callers get an index
// because growth can move the elements, which would leave a pointer or reference dangling.
int FadePanel::Acquire(Callback onClosed, Callback onFinish) {
    size_t i = 0;
    while (i < _transitions.size() && _transitions[i].inUse)
        ++i;
    if (i == _transitions.size()) _transitions.emplace_back();
    Transition& t = _transitions[i];
    t.onClosed = std::move(onClosed);
    t.onFinish = std::move(onFinish);
    t.inUse = true;
    ++_playing;
    return static_cast<int>(i);
}

void FadePanel::PlayFadeAnimation(Callback onClosedCallback, Callback onFinishCallBack) {
    // Covers a call that comes before Awake has run. It must precede the alpha change, since Awake
    // sets the alpha back to 0.
    if (!_canvasGroup) Awake();
    _canvasGroup->SetAlpha(1.0f);
    _canvasGroup->SetBlocksRaycasts(true);
    int slot = Acquire(std::move(onClosedCallback), std::move(onFinishCallBack));
    switch (fadeType) {
    case FadeType::VerticalFade:
        PlayImageFade(slot);
        break;
    case FadeType::HorizontalFade:
        PlaySlide(slot);
        break;
    default:
        PlayGrow(slot);
        break;
    }
}

void FadePanel::Closed(int slot) {
    // Moved out first: the callback may start another transition and grow the list.
    Callback cb = std::move(_transitions[static_cast<size_t>(slot)].onClosed);
    if (cb) cb();
}

// The slot is released and the count lowered before the callback, so playingCount() read inside it
// no longer includes this transition. The reference t is not used after the callback, which may
// grow the list.
void FadePanel::Finished(int slot) {
    Transition& t = _transitions[static_cast<size_t>(slot)];
    Callback cb = std::move(t.onFinish);
    t.onClosed = nullptr;
    t.inUse = false;
    --_playing;
    if (cb) cb();
    _canvasGroup->SetAlpha(0.0f);
    _canvasGroup->SetBlocksRaycasts(false);
}

void FadePanel::PlayImageFade(int slot) {
    engine::Image* img = fullImage;
    if (!img) {
        Closed(slot);
        Finished(slot);
        return;
    }
    img->gameObject()->SetActive(true);
    img->SetAlpha(0.0f);
    // Each direction takes the full fadeDuration: with the default 0.5 the cover is complete at
    // 0.5 s and gone at 1 s.
    const float seconds = fadeDuration;
    Tweens::To([img] { return img->color().a; }, [img](float a) { img->SetAlpha(a); }, 1.0f, seconds)
        .SetTarget(img)
        .SetUpdate(true)
        .OnComplete([this, img, slot, seconds] {
            Closed(slot);
            Tweens::To([img] { return img->color().a; }, [img](float a) { img->SetAlpha(a); }, 0.0f, seconds)
                .SetTarget(img)
                .SetUpdate(true)
                .OnComplete([this, slot] { Finished(slot); });
        });
}

void FadePanel::PlaySlide(int slot) {
    if (!left || !right) {
        Closed(slot);
        Finished(slot);
        return;
    }
    float distance = slideDistance;
    // Half the canvas width plus a margin of 40 is the least distance: a width of 1080 gives 580,
    // so 780 stays, while 1600 gives 840, which wins.
    if (engine::Canvas* c = left->canvas()) distance = std::max(distance, c->size().x * 0.5f + 40.0f);
    left->SetAnchoredPosition({-distance, 0});
    right->SetAnchoredPosition({distance, 0});
    engine::RectTransform* l = left;
    engine::RectTransform* r = right;
    // Ignores fadeDuration: closed at 0.25 s, held for 0.15 s, open again at 0.65 s.
    Tweens::Sequence()
        .Append(MoveAnchored(l, {0, 0}, kSlideSeconds))
        .Join(MoveAnchored(r, {0, 0}, kSlideSeconds))
        .AppendCallback([this, slot] { Closed(slot); })
        .AppendInterval(kSlideHoldSeconds)
        .Append(MoveAnchored(l, {-distance, 0}, kSlideSeconds))
        .Join(MoveAnchored(r, {distance, 0}, kSlideSeconds))
        .SetUpdate(true)
        .OnComplete([this, slot] { Finished(slot); });
}

void FadePanel::PlayGrow(int slot) {
    if (!growImage) {
        Closed(slot);
        Finished(slot);
        return;
    }
    engine::Transform* t = growImage->transform();
    // Growing and shrinking share fadeDuration, so the default 0.5 gives 0.25 s each way.
    const float half = 0.5f * fadeDuration;
    t->SetLocalScale({0, 0, 0});
    Tweens::ScaleTo(t, kGrowScale, half)
        .SetEase(Ease::OutCirc)
        .SetUpdate(true)
        .OnComplete([this, t, slot, half] {
            Closed(slot);
            Tweens::ScaleTo(t, 0.0f, half).SetUpdate(true).OnComplete([this, slot] { Finished(slot); });
        });
}

} // namespace Game::UI::Panels

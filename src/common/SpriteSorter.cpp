/*
 * Sets a renderer's sorting order from its original order and a position term, by one of three
 * rules. Sort picks the rule; it runs at Start, on the run's start and, for dynamic sprites, every
 * few frames while visible, whereas a level load applies the road rule alone. Awake must read the
 * original order before the first sort, because each rule builds on it and overwrites the
 * renderer's value.
 */
#include "common/SpriteSorter.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace Game {

void SpriteSorter::Awake() {
    // A period in frames, not seconds: 0.2 gives 5, so Update sorts on every fifth frame. A rate
    // above 1 truncates to 0 there, which turns the periodic sort off.
    _frameRate = refreshRate > 0.0f ? 1.0f / refreshRate : 5.0f;
    if (renderer) _originalOrder = renderer->sortingOrder;
    _isCardPlayable = isArcadeIdle || (cardController && cardController->isPlayable());
    if (gameplayStarted) _startedToken = gameplayStarted->Subscribe([this] { Sort(); });
    if (levelLoaded) _loadedToken = levelLoaded->Subscribe([this](int) { SortByDistance(); });
}

void SpriteSorter::OnDestroy() {
    if (engine::Renderer* r = _watched.Get()) r->UnwatchVisibility();
    if (gameplayStarted) gameplayStarted->Unsubscribe(_startedToken);
    if (levelLoaded) levelLoaded->Unsubscribe(_loadedToken);
}

void SpriteSorter::Start() {
    // Whoever made the card may have made it a hand card since it was created.
    _isCardPlayable = isArcadeIdle || (cardController && cardController->isPlayable());
    Sort();
}

void SpriteSorter::Update() {
    if (!isDynamic || !renderer) return;
    if (_watched.Get() != renderer) { // dynamic from now on: re-sort only while on screen
        if (engine::Renderer* old = _watched.Get()) old->UnwatchVisibility();
        renderer->WatchVisibility();
        _watched = engine::Ref<engine::Renderer>(renderer);
    }
    if (!renderer->isVisible()) return;
    const int every = static_cast<int>(_frameRate);
    if (every > 0 && engine::Time::frameCount() % every == 0) Sort();
}

void SpriteSorter::Sort() {
    if (!renderer) return;
    if (isArcadeIdle) {
        const float height = transformParent ? transformParent->position().y : 0.0f;
        renderer->sortingOrder = _originalOrder + static_cast<int>(height * 100.0f);
        return;
    }
    if (_isCardPlayable) {
        engine::Transform* cam = cameraTransform;
        if (!cam && engine::Camera::main()) cam = engine::Camera::main()->transform();
        const float depth =
            cam ? std::fabs(engine::Vector3::Dot(cam->forward(), renderer->transform()->position())) : 0.0f;
        // Each whole unit of depth is worth 30 orders: original order 2 at depth 7.6 gives (2 - 7)
        // * 30 + 30000 = 29850.
        renderer->sortingOrder = (_originalOrder - static_cast<int>(depth)) * 30 + SPRITESORTINDEX;
        return;
    }
    SortByDistance();
}

void SpriteSorter::SortByDistance() {
    if (!renderer || !cardController || _isCardPlayable || isArcadeIdle) return;
    if (cardController->finishStarted()) return;
    if (cardController->distance() == 0.0f) cardController->RecalculateDistance();
    // With original order 3 and distance 12.5 this gives 3 + 30000 - 2500 = 27503.
    renderer->sortingOrder =
        _originalOrder + SPRITESORTINDEX - static_cast<int>(cardController->distance() * 200.0f);
}

} // namespace Game

/*
 * Holds at most one subscription for a guide step: showing the step takes it, and hiding,
 * finishing or destroying the step gives it back.
 */
#include "game/arcade/guides/ArcadeTutorial.h"

#include "platform/core/GameObject.h"

namespace Game {

void ArcadeTutorial::OnShow() {
    gameObject()->SetActive(true);
    StopWatching();
    if (!WatchedObject()) return;
    _owner = WatchedObject();
    _watching = WatchedEvent();
    if (_watching) _token = _watching->Subscribe([this] { Unlock(); });
}

void ArcadeTutorial::OnHide() {
    gameObject()->SetActive(false);
    StopWatching();
}

void ArcadeTutorial::Unlock() {
    // Stop first, so the finished step cannot announce twice within one raise.
    if (!_token) return;
    StopWatching();
    OnTutorialFinished.Raise();
}

void ArcadeTutorial::StopWatching() {
    // The event is a member of the watched object, so its raw pointer is used only while that
    // object lives.
    if (_watching && _owner) _watching->Unsubscribe(_token);
    _owner.Reset();
    _watching = nullptr;
    _token = {};
}

void ArcadeTutorial::OnDestroy() {
    StopWatching();
}

} // namespace Game

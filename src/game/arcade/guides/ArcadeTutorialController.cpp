/*
 * Moves the guide along one index: the step's finish event hides the current step, shows the next
 * and saves the progress.
 */
#include "game/arcade/guides/ArcadeTutorialController.h"

#include "game/arcade/guides/ArcadeTutorial.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/Log.h"

namespace Game {

void ArcadeTutorialController::Start() {
    _finished = ArcadeTutorial::OnTutorialFinished.Subscribe([this] { IncreaseIndex(); });
    _unlockIndex = Prefs::GetInt(PlayerPrefKeys::ArcadeTutorialIndex, 0);
    if (_unlockIndex < 0) {
        // A damaged value restarts the guide rather than hiding it for good.
        engine::Log::Error("ArcadeTutorialIndex out of range: " + std::to_string(_unlockIndex));
        _unlockIndex = 0;
    }
    const int count = static_cast<int>(arcadeTutorials.size());
    for (int i = 0; i < count; ++i) {
        if (!arcadeTutorials[static_cast<size_t>(i)]) continue;
        // Compared with the live index: if step 2 finishes inside its own OnShow, the index is
        // already 3 when the loop gets there, so step 3 is shown, not hidden.
        if (i == _unlockIndex)
            arcadeTutorials[static_cast<size_t>(i)]->OnShow();
        else
            arcadeTutorials[static_cast<size_t>(i)]->OnHide();
    }
}

void ArcadeTutorialController::OnDestroy() {
    ArcadeTutorial::OnTutorialFinished.Unsubscribe(_finished);
}

ArcadeTutorial* ArcadeTutorialController::current() const {
    if (_unlockIndex < 0 || _unlockIndex >= static_cast<int>(arcadeTutorials.size())) return nullptr;
    return arcadeTutorials[static_cast<size_t>(_unlockIndex)];
}

void ArcadeTutorialController::IncreaseIndex() {
    const int count = static_cast<int>(arcadeTutorials.size());
    if (_unlockIndex >= count) return; // finished: nothing is shown, nothing changes
    if (ArcadeTutorial* step = current()) step->OnHide();
    // Moved before the next OnShow, which may finish its step at once and re-enter here. From 3,
    // the outer call moves to 4 and the nested one to 5; both then store 5.
    ++_unlockIndex;
    if (_unlockIndex < count)
        if (ArcadeTutorial* next = current()) next->OnShow();
    Prefs::SetInt(PlayerPrefKeys::ArcadeTutorialIndex, _unlockIndex);
}

} // namespace Game

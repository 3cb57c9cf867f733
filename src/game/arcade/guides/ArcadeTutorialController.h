#pragma once
// The factory's first-visit guide: its steps in order, exactly one shown at a
// time. The step reached is stored under "ArcadeTutorialIndex", so the guide
// resumes where it stopped after a restart and, once every step is done
// (the stored index equals the number of steps), never shows again.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class ArcadeTutorial;

class ArcadeTutorialController : public engine::Component {
public:
    std::vector<ArcadeTutorial*> arcadeTutorials;

    // The shown step is done: hide it, show the next one, store the index.
    void IncreaseIndex();
    int unlockIndex() const { return _unlockIndex; }
    // The step on show (null once finished).
    ArcadeTutorial* current() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _unlockIndex = 0;
    engine::EventToken _finished;
};

} // namespace Game

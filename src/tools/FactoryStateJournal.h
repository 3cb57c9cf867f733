#pragma once
// A journal of the factory's saved state, for the kill and restore check.
//
// Opened before the game builds anything, it writes one JSON line per event:
//   {"event":"stored", "state":{...}}  what the stores hold at start-up
//   {"event":"write", "key":K, "value":[...]}  a factory value about to be written
//       (before the write is committed, so a kill can only lose the last one)
//   {"event":"restored", "state":{...}}  the live factory once its scene has started
//   {"event":"check", ...}  the comparison against the journal of the run before
// A state maps each key of the factory's saved values (the balance, the carried
// kinds, each site's and seller's bill, the machines' counts) to a list of ints.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/arcade/FactoryLayout.h"
#include "platform/core/Event.h"

namespace Save {
class SaveData;
}

namespace Game {

class FactoryStateJournal {
public:
    using State = std::map<std::string, std::vector<int>>;

    // Truncates `path`; `previous` (may be empty) is the journal of the run that was
    // killed before this one.
    FactoryStateJournal(std::string path, std::string previous, const FactoryLayout& layout);
    ~FactoryStateJournal();
    FactoryStateJournal(const FactoryStateJournal&) = delete;
    FactoryStateJournal& operator=(const FactoryStateJournal&) = delete;

    bool ok() const { return _file != nullptr; }
    // Call after every frame: writes "restored" (and "check") once the factory has started.
    void Frame();

    // What the stores hold now, and what the live factory holds (keys it has).
    State Stored() const;
    static State Live(const FactoryLayout& layout);

    // Compares, key by key, the state stored at this start with what the journal of
    // the run before says was written last (the very last write may not have been
    // committed) and the restored live state with the stored one.
    struct Check {
        int checked = 0;
        int differences = 0;
        std::vector<std::string> details;
    };
    static Check Compare(const std::string& previousJournal, const State& storedAtStart, const State& live);

private:
    void Line(const std::string& json);
    bool Tracked(const std::string& key) const;

    std::string _path, _previous;
    const FactoryLayout& _layout;
    std::FILE* _file = nullptr;
    State _storedAtStart;
    engine::EventToken _prefsToken, _saveToken;
    int _activeFrames = 0;
    bool _restoredWritten = false;
};

} // namespace Game

/*
 * Decides which store Prefs works on: the one given to SetStore, or else a memory store built on
 * first demand. Both pointers are function-local statics, so they are ready even if another file's
 * static initialiser asks first.
 */
#include "persistence/Prefs.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/storage/Database.h"

namespace Game {

namespace {

// The order of the members matters: store is built from database, so database must be constructed
// first and destroyed last.
struct MemoryStore {
    engine::Database database{engine::Database::InMemory,
                              [](std::string_view line) { engine::Log::Error(line); }};
    engine::PreferenceStore store{database};
};

std::unique_ptr<MemoryStore>& Memory() {
    static std::unique_ptr<MemoryStore> memory;
    return memory;
}

engine::PreferenceStore*& Current() {
    static engine::PreferenceStore* current = nullptr;
    return current;
}

} // namespace

void Prefs::SetStore(engine::PreferenceStore* store) {
    Current() = store;
}

engine::PreferenceStore& Prefs::Store() {
    if (engine::PreferenceStore* store = Current()) return *store;
    if (!Memory()) Memory() = std::make_unique<MemoryStore>();
    return Memory()->store;
}

void Prefs::UseFreshMemoryStore() {
    // This destroys any earlier memory store, so references to it obtained from Store must not be
    // used afterwards.
    Memory() = std::make_unique<MemoryStore>();
    Current() = nullptr;
}

} // namespace Game

/*
 * Chooses the store that records use: the one set by the host, or else a memory store built on
 * first need.
 */
#include "persistence/SaveFile.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/storage/Database.h"

namespace Save {

namespace {

struct MemoryStore {
    engine::Database database{engine::Database::InMemory,
                              [](std::string_view line) { engine::Log::Error(line); }};
    // Must stay below database: members are built in order, and the store is constructed from it.
    engine::SaveFileStore store{database};
};

std::unique_ptr<MemoryStore>& Memory() {
    static std::unique_ptr<MemoryStore> memory;
    return memory;
}

engine::SaveFileStore*& Current() {
    static engine::SaveFileStore* current = nullptr;
    return current;
}

} // namespace

void SaveFile::SetStore(engine::SaveFileStore* store) {
    Current() = store;
}

engine::SaveFileStore& SaveFile::Store() {
    if (engine::SaveFileStore* store = Current()) return *store;
    if (!Memory()) Memory() = std::make_unique<MemoryStore>();
    return Memory()->store;
}

void SaveFile::UseFreshMemoryStore() {
    // Destroys the previous memory store, so references to it from Store() become invalid.
    Memory() = std::make_unique<MemoryStore>();
    Current() = nullptr;
}

} // namespace Save

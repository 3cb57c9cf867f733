#pragma once
// The save file that records are saved to: a static slot for the engine's
// SaveFileStore, set by the host at start-up. Until then (and after
// SetStore(nullptr)) a store that only lives in memory is used.
#include "platform/storage/SaveFileStore.h"

namespace Save {

class SaveFile {
public:
    // The store to use from now on; it must outlive its use. nullptr returns to the memory store.
    static void SetStore(engine::SaveFileStore* store);
    static engine::SaveFileStore& Store();
    // Replaces the memory store by an empty one (and makes it current).
    static void UseFreshMemoryStore();
};

} // namespace Save

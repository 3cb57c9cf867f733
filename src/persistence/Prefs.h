#pragma once
// The game's key-value preference store: a static facade over the engine's
// PreferenceStore. The host points it at the store of the user's database at
// start-up; until then (and after SetStore(nullptr)) it uses a store that only
// lives in memory, so code and tests that never set one still work.
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/storage/PreferenceStore.h"

namespace Game {

class Prefs {
public:
    // The store to use from now on; it must outlive its use. nullptr returns to the memory store.
    static void SetStore(engine::PreferenceStore* store);
    static engine::PreferenceStore& Store();
    // Replaces the memory store by an empty one (and makes it current).
    static void UseFreshMemoryStore();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    // Raised by SetInt just before the value is written (a journal of writes listens).
    static inline engine::Event<std::string_view, int> OnSettingInt;

    static void SetInt(std::string_view key, int value) {
        OnSettingInt.Raise(key, value);
        Store().SetInt(key, value);
    }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
};

} // namespace Game

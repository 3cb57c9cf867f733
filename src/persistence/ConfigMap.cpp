/*
 * Finds names by scanning a vector from the front, which keeps insertion order but makes each
 * lookup grow with the entry count.
 */
#include "persistence/ConfigMap.h"

namespace Game {

bool ConfigMap::Add(std::string_view name, ConfigValue value) {
    if (Find(name)) return false;
    _entries.emplace_back(std::string(name), std::move(value));
    return true;
}

// The result points into _entries, so a later Add or Clear can leave it dangling.
const ConfigValue* ConfigMap::Find(std::string_view name) const {
    for (const Entry& entry : _entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

} // namespace Game

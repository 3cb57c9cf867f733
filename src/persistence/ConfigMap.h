#pragma once
// Settings by name, in the order they were added: the defaults gathered from
// RemoteConfigValues, or the values a configuration fetch returns.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Game {

using ConfigValue = std::variant<bool, int, float, std::string>;

class ConfigMap {
public:
    using Entry = std::pair<std::string, ConfigValue>;

    // Adds an entry; a name that is already present is left as it was (returns false).
    bool Add(std::string_view name, ConfigValue value);
    const ConfigValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    void Clear() { _entries.clear(); }

    int Count() const { return static_cast<int>(_entries.size()); }
    const std::vector<Entry>& entries() const { return _entries; }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

} // namespace Game

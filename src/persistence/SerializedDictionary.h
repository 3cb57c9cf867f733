#pragma once
// A dictionary that also keeps its content as two parallel lists, keyData and
// valueData, the form in which designed data describes it. Entries enumerate in
// insertion order. The maps are small (a handful to a few dozen entries), so
// lookups scan the entries.
#include <cstddef>
#include <utility>
#include <vector>

namespace Game {

template <class K, class V> class SerializedDictionary {
public:
    using Entry = std::pair<K, V>;

    std::vector<K> keyData;
    std::vector<V> valueData;

    // Lists from the dictionary: both cleared, then one element per entry in order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const Entry& entry : _entries) {
            keyData.push_back(entry.first);
            valueData.push_back(entry.second);
        }
    }
    // Dictionary from the lists: pairs up to the shorter list's length; a later
    // duplicate key overwrites an earlier one.
    void OnAfterDeserialize() {
        _entries.clear();
        const size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (size_t i = 0; i < count; ++i)
            (*this)[keyData[i]] = valueData[i];
    }

    V& operator[](const K& key) {
        if (V* value = Find(key)) return *value;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    V* Find(const K& key) {
        for (Entry& entry : _entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const Entry& entry : _entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    bool TryGetValue(const K& key, V& out) const {
        const V* value = Find(key);
        if (value) out = *value;
        return value != nullptr;
    }
    bool Remove(const K& key) {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].first == key) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    void Clear() { _entries.clear(); }
    int Count() const { return static_cast<int>(_entries.size()); }

    typename std::vector<Entry>::iterator begin() { return _entries.begin(); }
    typename std::vector<Entry>::iterator end() { return _entries.end(); }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

} // namespace Game

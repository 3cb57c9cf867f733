/*
 * Stores contact indices under order-independent pair keys, using linear probing over two parallel
 * arrays. Set keeps the table at most half full, which gives each probe an empty slot to stop at.
 * Erase closes the gap it leaves, since a lookup stops at the first empty slot.
 */
#pragma once
// Open-addressing map from a collider pair key to a contact index, with
// backward-shift deletion so lookups never see tombstones.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PairTable {
public:
    // Not usable as a stored value, since Find could not tell it from absence.
    static constexpr uint32_t kMissing = ~uint32_t{0};

    static uint64_t Key(uint32_t a, uint32_t b) {
        // Sorting makes (7, 3) and (3, 7) the same key, with 3 in the high half.
        if (a > b) std::swap(a, b);
        return (uint64_t{a} << 32) | b;
    }

    uint32_t Find(uint64_t key) const {
        if (_keys.empty()) return kMissing;
        size_t mask = _keys.size() - 1;
        for (size_t i = Slot(key);; i = (i + 1) & mask) {
            if (_keys[i] == key) return _values[i];
            if (_keys[i] == kEmpty) return kMissing;
        }
    }
    void Set(uint64_t key, uint32_t value) {
        // The 129th entry doubles 256 slots to 512, as 129 * 2 = 258 exceeds 256.
        if ((_count + 1) * 2 > _keys.size()) Grow();
        size_t mask = _keys.size() - 1;
        for (size_t i = Slot(key);; i = (i + 1) & mask) {
            if (_keys[i] == key) {
                _values[i] = value;
                return;
            }
            if (_keys[i] == kEmpty) {
                _keys[i] = key;
                _values[i] = value;
                ++_count;
                return;
            }
        }
    }
    void Erase(uint64_t key) {
        if (_keys.empty()) return;
        size_t mask = _keys.size() - 1;
        size_t i = Slot(key);
        while (_keys[i] != key) {
            if (_keys[i] == kEmpty) return;
            i = (i + 1) & mask;
        }
        // Shift later members of the cluster back into the hole.
        for (size_t j = (i + 1) & mask; _keys[j] != kEmpty; j = (j + 1) & mask) {
            size_t home = Slot(_keys[j]);
            // An entry must stay if its home lies after the hole i and up to j, counted around the
            // end. With 8 slots, i = 6 and j = 1, home 7 stays, but home 6 moves or lookups would
            // stop at the hole.
            bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable) {
                _keys[i] = _keys[j];
                _values[i] = _values[j];
                i = j;
            }
        }
        _keys[i] = kEmpty;
        --_count;
    }
    void Clear() {
        // Capacity is kept, so refilling to the same size does not allocate.
        std::fill(_keys.begin(), _keys.end(), kEmpty);
        _count = 0;
    }
    size_t size() const { return _count; }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    size_t Slot(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & (_keys.size() - 1);
    }
    void Grow() {
        std::vector<uint64_t> oldKeys = std::move(_keys);
        std::vector<uint32_t> oldValues = std::move(_values);
        size_t size = oldKeys.empty() ? 256 : oldKeys.size() * 2;
        _keys.assign(size, kEmpty);
        _values.assign(size, 0);
        // Set counts the entries again as it reinserts them, and the doubled table leaves it no
        // reason to grow.
        _count = 0;
        for (size_t k = 0; k < oldKeys.size(); ++k)
            if (oldKeys[k] != kEmpty) Set(oldKeys[k], oldValues[k]);
    }

    std::vector<uint64_t> _keys;
    std::vector<uint32_t> _values;
    size_t _count = 0;
};

} // namespace engine

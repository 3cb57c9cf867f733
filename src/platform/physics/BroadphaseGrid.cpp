/*
 * Maps packed cell coordinates to item lists through a linear-probing hash table. Insert and
 * Remove walk a range of cells, and the table turns each key into an index into _cells. Remove
 * needs the same range the item was inserted with, or entries stay behind in the cells it misses.
 * Both calls advance the epoch, which tells holders of gathered lists to gather again.
 */
#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>

namespace engine {

void BroadphaseGrid::SetCellSize(float cellSize) {
    // Written so that NaN, like zero and negatives, ends up as the minimum and the division below
    // stays finite.
    _cellSize = cellSize > 1e-3f ? cellSize : 1e-3f;
    _inverse = 1.0f / _cellSize;
    _keys.clear();
    _values.clear();
    _cells.clear();
    _itemCount = 0;
    ++_epoch;
}

int32_t BroadphaseGrid::Find(uint64_t key) const {
    if (_keys.empty()) return -1;
    size_t mask = _keys.size() - 1;
    // The probe ends because FindOrAdd keeps at least half the slots empty.
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (_keys[i] == key) return _values[i];
        if (_keys[i] == kEmpty) return -1;
    }
}

int32_t BroadphaseGrid::FindOrAdd(uint64_t key) {
    // Each used key owns one cell, so _cells.size() is the load: the 513th cell turns 1024 slots
    // into 2048.
    if ((_cells.size() + 1) * 2 > _keys.size()) Grow();
    size_t mask = _keys.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (_keys[i] == key) return _values[i];
        if (_keys[i] == kEmpty) {
            _keys[i] = key;
            _values[i] = static_cast<int32_t>(_cells.size());
            _cells.emplace_back();
            _cells.back().reserve(8);
            return _values[i];
        }
    }
}

void BroadphaseGrid::Grow() {
    std::vector<uint64_t> oldKeys = std::move(_keys);
    std::vector<int32_t> oldValues = std::move(_values);
    size_t size = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
    _keys.assign(size, kEmpty);
    _values.assign(size, -1);
    size_t mask = size - 1;
    for (size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldKeys[k] == kEmpty) continue;
        // The mask has changed, so every key needs a new home slot; cell indices carry over
        // unchanged.
        size_t i = Hash(oldKeys[k]) & mask;
        while (_keys[i] != kEmpty)
            i = (i + 1) & mask;
        _keys[i] = oldKeys[k];
        _values[i] = oldValues[k];
    }
}

void BroadphaseGrid::Insert(uint32_t item, const Range& r) {
    for (int32_t z = r.z0; z <= r.z1; ++z)
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x)
                _cells[static_cast<size_t>(FindOrAdd(Key(x, y, z)))].push_back(item);
    ++_itemCount;
    ++_epoch;
}

void BroadphaseGrid::Remove(uint32_t item, const Range& r) {
    for (int32_t z = r.z0; z <= r.z1; ++z)
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                int32_t cell = Find(Key(x, y, z));
                if (cell < 0) continue;
                auto& list = _cells[static_cast<size_t>(cell)];
                auto it = std::find(list.begin(), list.end(), item);
                if (it == list.end()) continue;
                *it = list.back();
                // Filling the gap with the last entry avoids shifting, at the price of the list's
                // order.
                list.pop_back();
            }
    if (_itemCount > 0) --_itemCount;
    ++_epoch;
}

} // namespace engine

#pragma once
// The idle objects of a pool, last in first out. Entries whose object has been
// destroyed meanwhile are skipped, so a pool never hands out a dead object.
#include <vector>

#include "platform/core/Ref.h"

namespace Game {

template <class T> class IdleStack {
public:
    void Reserve(int count) {
        if (count > 0) _items.reserve(static_cast<size_t>(count));
    }
    void Push(T* item) { _items.emplace_back(item); }
    // The most recently pushed live object, or nullptr when none is left.
    T* Pop() {
        while (!_items.empty()) {
            T* item = _items.back().Get();
            _items.pop_back();
            if (item) return item;
        }
        return nullptr;
    }
    int size() const { return static_cast<int>(_items.size()); }

private:
    std::vector<engine::Ref<T>> _items;
};

} // namespace Game

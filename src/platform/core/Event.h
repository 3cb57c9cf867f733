#pragma once
// Multicast event. Subscribing returns a token; raising with no listener does
// nothing; listeners added during a raise are first called on the next raise,
// and listeners removed during a raise are not called again, even later in
// the same raise. A listener may remove itself while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(Listener fn) {
        if (!fn) return {};
        EventToken token{_nextId++};
        (_raising > 0 ? _pending : _slots).push_back({token.id, std::move(fn)});
        return token;
    }
    template <class T> EventToken Subscribe(T* object, void (T::*method)(Args...)) {
        return Subscribe([object, method](Args... args) { (object->*method)(args...); });
    }

    // Removes the listener and clears the token; unknown or empty tokens are ignored.
    void Unsubscribe(EventToken& token) {
        if (!token) return;
        Remove(token.id);
        token.id = 0;
    }
    void Unsubscribe(EventToken&& token) {
        EventToken t = token;
        Unsubscribe(t);
    }

    void Raise(Args... args) {
        if (_slots.empty() && _pending.empty()) return;
        ++_raising;
        const size_t n = _slots.size();
        for (size_t i = 0; i < n; ++i) {
            if (_slots[i].id == 0) continue;
            // Copy-free call: the slot vector never reallocates during a raise.
            _slots[i].fn(args...);
        }
        if (--_raising == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    int ListenerCount() const {
        int count = 0;
        for (const Slot& s : _slots)
            count += s.id != 0 ? 1 : 0;
        for (const Slot& s : _pending)
            count += s.id != 0 ? 1 : 0;
        return count;
    }
    void Clear() {
        if (_raising > 0) {
            for (Slot& s : _slots)
                s.id = 0;
            for (Slot& s : _pending)
                s.id = 0;
            _dirty = true;
        } else {
            _slots.clear();
            _pending.clear();
        }
    }

private:
    struct Slot {
        uint64_t id;
        Listener fn;
    };

    void Remove(uint64_t id) {
        for (std::vector<Slot>* list : {&_slots, &_pending})
            for (Slot& s : *list)
                if (s.id == id) {
                    s.id = 0;
                    _dirty = true;
                    if (_raising == 0) Compact();
                    return;
                }
    }
    void Compact() {
        if (_dirty || !_pending.empty()) {
            std::erase_if(_slots, [](const Slot& s) { return s.id == 0; });
            for (Slot& s : _pending)
                if (s.id != 0) _slots.push_back(std::move(s));
            _pending.clear();
            _dirty = false;
        }
    }

    std::vector<Slot> _slots;
    std::vector<Slot> _pending;
    uint64_t _nextId = 1;
    int _raising = 0;
    bool _dirty = false;
};

} // namespace engine

/*
 * Pairs a raw pointer with a shared life token taken from the object. Reads go through Get(),
 * which asks the token first, so a handle may outlive its object without touching the object's
 * memory.
 */
#pragma once
// A handle to an engine object that reads empty as soon as the object is destroyed.
#include <memory>

#include "platform/core/Object.h"

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object) _life = static_cast<const Object*>(object)->life();
    }
    // Converts through Get(), so a handle whose object is gone becomes a plain empty one.
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _life && _life->alive ? _ptr : nullptr; }
    // Yields null on an empty handle, so test the handle before using it.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const LifeToken> _life;
};

} // namespace engine

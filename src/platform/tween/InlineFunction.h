#pragma once
// A callable stored in place, never on the heap: tween callbacks live in pooled
// slots, so setting one allocates nothing. A capture that does not fit is a
// compile error; capture a pointer to your state instead.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Size> class InlineFunction;

template <class R, class... Args, size_t Size> class InlineFunction<R(Args...), Size> {
public:
    static constexpr size_t kCapacity = Size;

    InlineFunction() = default;
    ~InlineFunction() { Reset(); }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    template <class F> void Set(F&& fn) {
        using D = std::decay_t<F>;
        static_assert(std::is_invocable_r_v<R, D&, Args...>, "callable has the wrong signature");
        static_assert(sizeof(D) <= Size,
                      "callback capture too large for a tween slot: capture a pointer instead");
        static_assert(alignof(D) <= alignof(void*), "over-aligned callback capture");
        Reset();
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!fn) return;
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(fn));
        _invoke = [](void* self, Args... args) -> R {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        };
        if constexpr (!std::is_trivially_destructible_v<D>) {
            _destroy = [](void* self) { static_cast<D*>(self)->~D(); };
        }
    }
    void Set(std::nullptr_t) { Reset(); }

    void Reset() {
        if (_destroy) _destroy(_storage);
        _invoke = nullptr;
        _destroy = nullptr;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    R operator()(Args... args) { return _invoke(_storage, std::forward<Args>(args)...); }

private:
    template <class T> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

    // The call pointer first, then the capture: a slot can keep both on one cache line.
    R (*_invoke)(void*, Args...) = nullptr;
    alignas(void*) unsigned char _storage[Size];
    void (*_destroy)(void*) = nullptr;
};

} // namespace engine

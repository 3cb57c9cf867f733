#pragma once
// Routines are coroutines owned by a component and stepped by the world once a
// frame after Update. Inside one, co_await a wait:
//   co_await WaitForSeconds{2.0f};          // game (scaled) time
//   co_await WaitForSecondsRealtime{1.0f};  // real (unscaled) time
//   co_await WaitFrames{3};  co_await NextFrame{};
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();                // runs it and waits for it to end
// A routine runs synchronously up to its first wait when it is started, and
// is stopped (its frame destroyed) when its owner is disabled or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind : uint8_t { None, Frames, Seconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    int frames = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine from another routine starts it and waits for it to end.
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> parent);
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
template <class Fill> struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
// Implemented by the world: starts `child` on behalf of the routine `parent`.
uint64_t StartChildRoutine(Routine::Handle parent, Routine child);
} // namespace detail

template <class P> void Routine::await_suspend(std::coroutine_handle<P> parent) {
    Routine::Handle p = Routine::Handle::from_address(parent.address());
    p.promise().wait.kind = RoutineWait::Kind::Child;
    p.promise().wait.child = detail::StartChildRoutine(p, std::move(*this));
}

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitFrames {
    int frames;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// The awaiters read the world's clock through these (defined with the world).
double RoutineGameTime();
double RoutineRealTime();

inline auto operator co_await(WaitForSeconds w) {
    return detail::WaitAwaiter{[s = w.seconds](RoutineWait& r) {
        r = {};
        r.kind = RoutineWait::Kind::Seconds;
        r.until = RoutineGameTime() + s;
    }};
}
inline auto operator co_await(WaitForSecondsRealtime w) {
    return detail::WaitAwaiter{[s = w.seconds](RoutineWait& r) {
        r = {};
        r.kind = RoutineWait::Kind::RealSeconds;
        r.until = RoutineRealTime() + s;
    }};
}
inline auto operator co_await(WaitFrames w) {
    return detail::WaitAwaiter{[n = w.frames](RoutineWait& r) {
        r = {};
        r.kind = RoutineWait::Kind::Frames;
        r.frames = n < 1 ? 1 : n;
    }};
}
inline auto operator co_await(NextFrame) {
    return operator co_await(WaitFrames{1});
}
inline auto operator co_await(WaitUntil w) {
    return detail::WaitAwaiter{[p = std::move(w.predicate)](RoutineWait& r) mutable {
        r = {};
        r.kind = RoutineWait::Kind::Until;
        r.predicate = std::move(p);
    }};
}
inline auto operator co_await(WaitWhile w) {
    return operator co_await(WaitUntil{[p = std::move(w.predicate)] { return !p(); }});
}

} // namespace engine

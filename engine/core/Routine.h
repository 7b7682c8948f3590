// Routines: C++20 coroutines owned by a component, resumed by the runtime on game time.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineRunner;
struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineRunner* runner = nullptr;
        RoutineEntry* entry = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    explicit Routine(CoHandle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    CoHandle release() { return std::exchange(h_, {}); }

private:
    CoHandle h_;
};

// Identifies one started routine; stale after it ends or is stopped.
struct RoutineHandle {
    RoutineEntry* entry = nullptr;
    std::uint32_t generation = 0;
    explicit operator bool() const { return entry != nullptr; }
};

// Every wait resumes no earlier than the next frame, even with zero seconds.
struct WaitSeconds {  // game time: holds while the time scale is 0
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
// Resumes after this frame has been rendered (screen capture sees the whole frame).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double s) { return {s}; }
inline NextFrame nextFrame() { return {}; }
inline EndOfFrame endOfFrame() { return {}; }

}  // namespace engine

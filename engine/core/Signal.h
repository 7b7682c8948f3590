// Typed events: the class holding a signal raises it, and each subscriber hears it in the
// order it subscribed. What used to be copied and compared every frame is told once instead.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotState {
    bool live = true;
};
}  // namespace detail

// One subscriber's place on a signal. It leaves the signal when reset or destroyed, so a
// component that keeps it as a member is never called after it is gone. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::SlotState> s) : slot_(std::move(s)) {}
    Subscription(Subscription&& o) noexcept : slot_(std::exchange(o.slot_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            slot_ = std::exchange(o.slot_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto s = slot_.lock()) s->live = false;
        slot_.reset();
    }
    // False once reset, or once the signal itself is gone.
    bool connected() const {
        auto s = slot_.lock();
        return s && s->live;
    }

private:
    std::weak_ptr<detail::SlotState> slot_;
};

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        // A raise under way keeps the list alive, and must call nobody more.
        for (auto& s : core_->slots) s->state->live = false;
    }

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        if (core_->depth == 0) prune(*core_);
        auto slot = std::make_shared<Slot>();
        slot->state = std::make_shared<detail::SlotState>();
        slot->fn = std::move(fn);
        core_->slots.push_back(slot);
        return Subscription(slot->state);
    }

    // Calls every subscriber in subscription order. One that subscribes during the raise is
    // first called by the next; one that leaves (or whose scene ends) is not called again, even
    // later in this raise; the signal may be destroyed by a subscriber.
    void raise(Args... args) {
        std::shared_ptr<Core> core = core_;
        ++core->depth;
        const std::size_t n = core->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::shared_ptr<Slot> slot = core->slots[i];
            if (slot->state->live) slot->fn(args...);
        }
        if (--core->depth == 0) prune(*core);
    }

    std::size_t subscribers() const {
        std::size_t n = 0;
        for (auto& s : core_->slots) n += s->state->live ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::shared_ptr<detail::SlotState> state;
        std::function<void(Args...)> fn;
    };
    struct Core {
        std::vector<std::shared_ptr<Slot>> slots;
        int depth = 0;
    };
    static void prune(Core& c) {
        std::erase_if(c.slots, [](const std::shared_ptr<Slot>& s) { return !s->state->live; });
    }
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine

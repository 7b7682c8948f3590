// Delayed calls and routine resumption, both keyed to the game clock.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct Time;

// Pending delayed calls. Calls become due on game time and never in the frame that scheduled them.
class Scheduler {
public:
    void schedule(Handle<Component> owner, std::function<void()> fn, double due, std::uint64_t frame);
    void runDue(const Time& t);
    std::size_t pending() const { return heap_.size() + staged_.size(); }
    void clear();

private:
    struct Call {
        double due;
        std::uint64_t seq;
        std::uint64_t frame;
        Handle<Component> owner;
        std::function<void()> fn;
    };
    static bool later(const Call& a, const Call& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    std::vector<Call> heap_;
    std::vector<Call> staged_;  // scheduled in the current frame
    std::uint64_t seq_ = 0;
    friend struct InvariantProbe;  // tests break the order on purpose
};

struct RoutineEntry {
    enum class Wait { None, GameTime, NextFrame, EndOfFrame };
    Routine::CoHandle h{};
    Component* owner = nullptr;
    Wait wait = Wait::None;
    double due = 0.0;
    std::uint64_t frame = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool cancelled = false;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle start(Component& owner, Routine r);
    void stop(const RoutineHandle& h);
    void stopAll(Component& owner);
    void resumeDue();         // game-time waits and next-frame waits
    void resumeEndOfFrame();  // after rendering
    std::size_t active() const { return activeCount_; }

    // Called by the awaiters of the running routine.
    void suspendFor(RoutineEntry& e, RoutineEntry::Wait w, double seconds);

private:
    struct Slot {
        double due;
        std::uint64_t seq;
        RoutineEntry* e;
        std::uint32_t gen;
    };
    static bool later(const Slot& a, const Slot& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    RoutineEntry* allocate();
    void release(RoutineEntry* e);
    void resume(RoutineEntry* e);
    void drainHeap(std::vector<Slot>& heap, double now);
    void promoteStaged();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> pool_;
    std::vector<RoutineEntry*> free_;
    std::vector<Slot> gameHeap_;
    std::vector<Slot> staged_;  // waits begun this frame; promoted at the next resume phase
    std::vector<Slot> nextFrame_, nextFrameSwap_;
    std::vector<Slot> endOfFrame_, endOfFrameSwap_;
    std::uint64_t seq_ = 0;
    std::size_t activeCount_ = 0;
};

}  // namespace engine

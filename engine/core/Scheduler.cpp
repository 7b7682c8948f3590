/*
 * Runs functions and resumes coroutines once game time or the frame count makes them due. Timed
 * waits are staged first and reach a heap in a later frame, so work that reschedules itself cannot
 * keep one drain looping. The heaps order by due time, then by a rising sequence number, so ties
 * run in the order they were made. A stopped routine leaves its queued slots behind, and the
 * generation count on its pooled entry marks them as stale.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/DebugCheck.h"
#include "engine/core/Time.h"

namespace engine {

// ---- delayed calls ----

void Scheduler::schedule(Handle<Component> owner, std::function<void()> fn, double due, std::uint64_t frame) {
    staged_.push_back(Call{due, seq_++, frame, std::move(owner), std::move(fn)});
}

void Scheduler::runDue(const Time& t) {
    // Calls scheduled in earlier frames join the heap; this frame's wait for the next one.
    for (auto it = staged_.begin(); it != staged_.end();) {
        if (it->frame < t.frameCount) {
            heap_.push_back(std::move(*it));
            std::push_heap(heap_.begin(), heap_.end(), later);
            it = staged_.erase(it);
        } else {
            ++it;
        }
    }
    // The next call to run is the earliest: its heap top beats both children (a whole-heap check
    // would cost a walk of every pending call each frame).
    QV_DEBUG_CHECK(heap_.size() < 2 || !later(heap_[0], heap_[1]), "delayed calls are out of due order");
    QV_DEBUG_CHECK(heap_.size() < 3 || !later(heap_[0], heap_[2]), "delayed calls are out of due order");
    while (!heap_.empty() && heap_.front().due <= t.time + Time::kEpsilon) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Taken off the heap before it runs, so a call that itself uses clear() does not destroy
        // the function being executed.
        Call c = std::move(heap_.back());
        heap_.pop_back();
        Component* owner = c.owner.get();
        // Destruction clears the anchor every handle reads: one naming a destroyed component would
        // call into it.
        QV_DEBUG_CHECK(!owner || !owner->destroyed_, "a handle still names a destroyed component");
        if (owner) c.fn();  // the owner may be hidden; only destruction drops a call
    }
}

void Scheduler::clear() {
    heap_.clear();
    staged_.clear();
}

// ---- routines ----

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    // start stores the runner and entry in the promise before the first resume, so an awaiter
    // finds both from the coroutine handle alone.
    h.promise().runner->suspendFor(*h.promise().entry, RoutineEntry::Wait::GameTime, seconds);
}
void NextFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().runner->suspendFor(*h.promise().entry, RoutineEntry::Wait::NextFrame, 0.0);
}
void EndOfFrame::await_suspend(Routine::CoHandle h) const {
    h.promise().runner->suspendFor(*h.promise().entry, RoutineEntry::Wait::EndOfFrame, 0.0);
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : pool_)
        if (e->inUse && e->h) e->h.destroy();
}

RoutineEntry* RoutineRunner::allocate() {
    RoutineEntry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        // Entries sit behind unique_ptr, so growing the pool moves none of them and the raw
        // pointers in slots and handles stay valid.
        pool_.push_back(std::make_unique<RoutineEntry>());
        e = pool_.back().get();
    }
    e->inUse = true;
    e->cancelled = false;
    e->running = false;
    e->wait = RoutineEntry::Wait::None;
    ++activeCount_;
    return e;
}

void RoutineRunner::release(RoutineEntry* e) {
    if (e->h) e->h.destroy();
    e->h = {};
    if (e->owner) --e->owner->routineCount_;
    e->owner = nullptr;
    e->inUse = false;
    ++e->generation;  // every slot still naming this entry is now stale
    --activeCount_;
    free_.push_back(e);
}

RoutineHandle RoutineRunner::start(Component& owner, Routine r) {
    // Its owner's stopAll has already run: the routine would outlive the component it names.
    QV_DEBUG_CHECK(!owner.destroyed_, "a routine started for a destroyed component");
    RoutineEntry* e = allocate();
    e->h = r.release();
    e->owner = &owner;
    ++owner.routineCount_;
    e->h.promise().runner = this;
    e->h.promise().entry = e;
    // Copied before resume, because a routine that finishes at once is released there and its
    // generation moves on. Read afterwards, the new number would match the entry's next routine,
    // and stop would end the wrong one.
    RoutineHandle handle{e, e->generation};
    resume(e);
    return handle;
}

void RoutineRunner::resume(RoutineEntry* e) {
    e->running = true;
    e->wait = RoutineEntry::Wait::None;
    e->h.resume();
    e->running = false;
    // Destroying a coroutine while it executes is undefined, so stop only marks a running one and
    // the release waits until control is back here.
    if (e->h.done() || e->cancelled) release(e);
}

void RoutineRunner::suspendFor(RoutineEntry& e, RoutineEntry::Wait w, double seconds) {
    e.wait = w;
    e.frame = time_.frameCount;
    Slot s{0.0, seq_++, &e, e.generation};
    switch (w) {
        case RoutineEntry::Wait::GameTime:
            // A zero or negative wait is due at the current time, yet resumes in a later frame
            // because it is staged first.
            s.due = time_.time + std::max(0.0, seconds);
            staged_.push_back(s);
            break;
        case RoutineEntry::Wait::NextFrame: nextFrame_.push_back(s); break;
        case RoutineEntry::Wait::EndOfFrame: endOfFrame_.push_back(s); break;
        case RoutineEntry::Wait::None: break;
    }
}

void RoutineRunner::stop(const RoutineHandle& h) {
    RoutineEntry* e = h.entry;
    if (!e || !e->inUse || e->generation != h.generation) return;
    if (e->running) e->cancelled = true;  // released when it next suspends
    else release(e);
}

void RoutineRunner::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& up : pool_) {
        RoutineEntry* e = up.get();
        if (!e->inUse || e->owner != &owner) continue;
        if (e->running) e->cancelled = true;
        else release(e);
    }
}

void RoutineRunner::promoteStaged() {
    for (std::size_t i = 0; i < staged_.size();) {
        Slot s = staged_[i];
        bool stale = s.e->generation != s.gen;
        if (stale || s.e->frame < time_.frameCount) {
            // The last slot fills the gap, so i stays put to examine it; the lost order is
            // harmless, as the heap sorts by due and seq.
            staged_[i] = staged_.back();
            staged_.pop_back();
            if (stale) continue;
            gameHeap_.push_back(s);
            std::push_heap(gameHeap_.begin(), gameHeap_.end(), later);
        } else {
            ++i;
        }
    }
}

void RoutineRunner::drainHeap(std::vector<Slot>& heap, double now) {
    while (!heap.empty() && heap.front().due <= now + Time::kEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Slot s = heap.back();
        heap.pop_back();
        if (s.e->generation == s.gen && s.e->inUse) resume(s.e);
    }
}

void RoutineRunner::resumeDue() {
    if (!staged_.empty()) promoteStaged();
    drainHeap(gameHeap_, time_.time);
    if (!nextFrame_.empty()) {
        nextFrameSwap_.clear();
        std::swap(nextFrame_, nextFrameSwap_);
        for (const Slot& s : nextFrameSwap_) {
            if (s.e->generation != s.gen || !s.e->inUse) continue;
            // A routine that drainHeap resumed in frame 10 may at once wait for the next frame:
            // its entry says 10, 10 < 10 fails, and it stays listed for frame 11.
            if (s.e->frame < time_.frameCount) resume(s.e);
            else nextFrame_.push_back(s);
        }
    }
}

void RoutineRunner::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    endOfFrameSwap_.clear();
    // Swapped out because resumed routines append to endOfFrame_ during the loop. Waits begun
    // earlier in this frame resume now; those begun in the loop are left for the next call.
    std::swap(endOfFrame_, endOfFrameSwap_);
    for (const Slot& s : endOfFrameSwap_)
        if (s.e->generation == s.gen && s.e->inUse) resume(s.e);
}

}  // namespace engine

// Base of every behaviour attached to a GameObject, with the lifecycle hooks the runtime calls.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Engine;
class Collider;
struct Collision;
struct Time;
class PrefsStore;
class Input;

// The base versions of update/fixedUpdate/lateUpdate mark themselves unused, so the runtime stops
// calling hooks a component does not override. Overrides must not call the base version.
class Component {
    // Read by the per-frame walks for every listed component: first, in one cache line with
    // the vtable pointer.
    const bool* ownerLive_ = nullptr;  // the owner's cached liveness; objects never move
    const Time* time_ = nullptr;       // the engine's clock, which outlives every scene
    std::uint8_t hooks_ = 7;           // kUpdateHook | kFixedHook | kLateHook, see below
    bool started_ = false;
    bool destroyed_ = false;
    bool enabled_ = true;
    bool watched_ = false;  // told of its switch and its object's liveness: stateChanged()
    // The hook lists it is on, and those it is kept off while its object is hidden (one bit
    // each, as in hooks_): a hidden object's components cost the walks nothing.
    std::uint8_t listed_ = 0;
    std::uint8_t parked_ = 0;

public:
    // Reads like a bool; a write that changes it tells a watched component, so a reader that
    // keeps many components (physics) visits only those switched since it last looked.
    class Enabled {
    public:
        explicit Enabled(Component& c) : c_(&c) {}
        Enabled(const Enabled&) = delete;
        operator bool() const { return c_->enabled_; }
        Enabled& operator=(bool on) {
            c_->setEnabled(on);
            return *this;
        }
        Enabled& operator=(const Enabled& o) {
            if (this != &o) *this = static_cast<bool>(o);
            return *this;
        }

    private:
        Component* c_;
    };
    // enabled=false stops update/fixed/late hooks and trigger dispatch; awake/start still once.
    Enabled enabled{*this};
    static constexpr std::uint8_t kUpdateHook = 1, kFixedHook = 2, kLateHook = 4;
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Called once, when the object first becomes live (after the scene builder has set
    // every field). Siblings and other objects may not have woken yet: publish yourself
    // here, but do not rely on another component's awake() having run.
    virtual void awake() {}
    // Called once, just before the first update(), while the object is live. Every component
    // of the scene that was live at build time has woken by now.
    virtual void start() {}
    // Once per frame while live and enabled; game time has advanced by time().deltaTime.
    virtual void update() { hooks_ &= ~kUpdateHook; }
    // Once per physics step (fixed 1/60 s of game time), after contacts have been dispatched.
    virtual void fixedUpdate() { hooks_ &= ~kFixedHook; }
    // Once per frame after update(), delayed calls and routines: cameras follow here.
    virtual void lateUpdate() { hooks_ &= ~kLateHook; }
    // A trigger and another collider started / stopped overlapping. Dispatched after the
    // physics step; `other` is the collider of the other object and stays valid for the call.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(Collision& collision) { (void)collision; }
    // The component is going away (end of frame, or its scene is unloaded). No scene access:
    // other objects may already be gone.
    virtual void onDestroy() {}

protected:
    // A watched component's switch was flipped, or its object became live or stopped being.
    void watchState() { watched_ = true; }
    virtual void stateChanged() {}

public:
    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    Engine& engine() const;
    // Inline: read by nearly every update. Valid once the component is attached.
    const Time& time() const { return *time_; }
    PrefsStore& prefs() const;
    Input& input() const;

    // Enabled, on a live object. Inline through the owner's cached liveness: the per-frame
    // walks ask it of every component with a hook.
    bool isLive() const { return enabled_ && !destroyed_ && ownerLive_ && *ownerLive_; }
    void setEnabled(bool on) {
        if (on == enabled_) return;
        enabled_ = on;
        if (watched_) stateChanged();
    }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    std::uint64_t sequence() const { return sequence_; }

    Handle<Component> handle() const { return Handle<Component>(anchor_); }

    // Delayed call of this component's own method after `seconds` of game time. Every request
    // is its own pending call; it runs even if the object was hidden meanwhile, and is dropped
    // quietly when this component is destroyed.
    template <class T>
    void invoke(void (T::*method)(), double seconds) {
        static_assert(std::is_base_of_v<Component, T>);
        auto* self = static_cast<T*>(this);
        invokeFn([self, method] { (self->*method)(); }, seconds);
    }
    void invokeFn(std::function<void()> fn, double seconds);

    // Starts a routine owned by this component. It runs at once up to its first wait.
    // It ends with the component, and stops when the object stops being live.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();
    int runningRoutineCount() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineRunner;
    friend class Scheduler;
    friend struct InvariantProbe;  // tests break the runtime's state on purpose
    GameObject* owner_ = nullptr;
    std::shared_ptr<Anchor<Component>> anchor_;
    std::uint64_t sequence_ = 0;
    bool awoken_ = false;
    int routineCount_ = 0;

public:
    // Every component starts on the scene's three hook lists; a base hook clears its bit on its
    // first call and the list drops the component after that walk.
    std::uint8_t hooks() const { return hooks_; }
};
static_assert(Component::kUpdateHook + Component::kFixedHook + Component::kLateHook == 7);

}  // namespace engine

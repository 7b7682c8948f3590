/*
 * Connects a component to the engine's services and lets it schedule delayed calls and routines.
 * Everything is reached through owner_, which the constructor does not set, so these methods need
 * an owner first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component() : anchor_(std::make_shared<Anchor<Component>>()) { anchor_->target = this; }

// Whoever still shares the anchor then finds null instead of a dangling pointer.
Component::~Component() { anchor_->target = nullptr; }

Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }
PrefsStore& Component::prefs() const { return engine().prefs(); }
Input& Component::input() const { return engine().input(); }

void Component::invokeFn(std::function<void()> fn, double seconds) {
    Engine& e = engine();
    // The due time is absolute: a 2.5 second delay at time 10 falls due at 12.5, and negative
    // delays count as zero.
    e.scheduler().schedule(handle(), std::move(fn), e.time().time + (seconds > 0 ? seconds : 0.0), e.time().frameCount);
}

RoutineHandle Component::startRoutine(Routine routine) { return engine().routines().start(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& h) { engine().routines().stop(h); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

int Component::runningRoutineCount() const { return routineCount_; }

}  // namespace engine

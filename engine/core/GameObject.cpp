/*
 * Keeps each object's cached live flag in step with its own active flag and its parents, and
 * passes the consequences to the scene. setActive and setParent change one input, then refreshLive
 * walks down the subtree and gathers components to wake and objects whose routines must stop.
 * Callers act on those lists only after the walk, so awake() sees the whole subtree with its new
 * flags.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n, std::uint64_t sequence)
    : name(std::move(n)), scene_(&scene), sequence_(sequence) {}

GameObject::~GameObject() = default;

// Owner, clock and sequence must be set before registerComponent, since the hook lists it fills
// are ordered and walked through them.
void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->ownerLive_ = &live_;
    c->time_ = &scene_->engine().time();
    c->sequence_ = scene_->nextSequence();
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
    // Built scenes wake in endBuild(); at run time a new component on a live object wakes at
    // the start phase, after its creator has had the chance to set its fields.
    if (!scene_->building() && live_) scene_->queueAwake(ref);
}

void GameObject::refreshLive(std::vector<Component*>& woke, std::vector<GameObject*>& died) {
    bool now = activeSelf_ && (!parent_ || parent_->live_);
    // Children depend only on their own flag and this live_, so if it did not change, nothing
    // below can have changed either.
    if (now == live_) return;
    live_ = now;
    ++liveGeneration_;
    for (auto& c : components_) {
        if (live_ && c->parked_) scene_->unpark(*c);
        if (c->watched_) c->stateChanged();
    }
    if (live_) {
        for (auto& c : components_)
            if (!c->awoken_ && !c->destroyed_) woke.push_back(c.get());
    } else {
        died.push_back(this);
    }
    for (GameObject* ch : children_) ch->refreshLive(woke, died);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<Component*> woke;
    std::vector<GameObject*> died;
    refreshLive(woke, died);
    for (GameObject* g : died)
        for (auto& c : g->components_) scene_->engine().routines().stopAll(*c);
    if (scene_->building()) return;  // endBuild() wakes what is live when the builder is done
    // The walk gathers parents before children, not by age: a parent's component 5 comes before
    // its child's component 3, and the sort puts 3 first.
    std::sort(woke.begin(), woke.end(), [](Component* a, Component* b) { return a->sequence() < b->sequence(); });
    for (Component* c : woke) scene_->queueAwake(*c);
    scene_->runPendingAwakes();
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
    if (p == parent_ || p == this) return;
    // Read before the link changes, so keepWorld can restore the same position and rotation under
    // the new parent; scale is not carried over.
    glm::vec3 wp = transform.position();
    glm::quat wr = transform.rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    Transform::linksChanged();
    if (p) p->children_.push_back(this);
    transform.parentChanged();
    if (keepWorld) {
        transform.setPosition(wp);
        transform.setRotation(wr);
    }
    std::vector<Component*> woke;
    std::vector<GameObject*> died;
    refreshLive(woke, died);
    for (GameObject* g : died)
        for (auto& c : g->components_) scene_->engine().routines().stopAll(*c);
    if (!scene_->building()) {
        for (Component* c : woke) scene_->queueAwake(*c);
        scene_->runPendingAwakes();
    }
}

void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (GameObject* ch : children_) ch->collectSubtree(out);
}

}  // namespace engine

/*
 * Owns the scene's objects and takes their components through awake, start, the per-frame hooks
 * and destruction. Registration puts a component on the master list and on a list for each hook it
 * has; wake() then queues it for start. Callbacks may create or queue more work, so the pending
 * queues are swapped out and run in batches until they settle. The lists and queues hold raw
 * pointers into components owned by the objects, so they are purged before the objects are freed.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// One counter for the process: creation order stays meaningful across persistent transfers.
std::uint64_t g_sequence = 0;
}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() { destroyAll(); }

// The parent's live flag is copied directly, with no refreshLive, because the new object has no
// components or children to notify. The returned reference survives growth of objects_, which
// moves the owning pointers and not the objects.
GameObject& Scene::create(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextSequence()));
    GameObject& g = *objects_.back();
    if (parent) {
        g.parent_ = parent;
        parent->children_.push_back(&g);
        g.live_ = parent->live_;
    }
    return g;
}

std::uint64_t Scene::nextSequence() { return ++g_sequence; }

// The same object may be queued twice before the flush; flushDestroyed filters out the repeats.
void Scene::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    pendingDestroy_.push_back(&obj);
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->live_ && !o->destroyed_ && o->tag == tag) return o.get();
    return nullptr;
}

// Unlike findWithTag, this finds hidden objects too.
GameObject* Scene::findByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) r.push_back(o.get());
    return r;
}

void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    addToHookLists(c);
    ++generation_;
}

// Appending keeps a list in creation order only if c is younger than everything on it. Hidden
// components are listed as well; runHook parks them at their turn, which is why parked_ starts at
// 0.
void Scene::addToHookLists(Component& c) {
    if (c.hooks_ & Component::kUpdateHook) updateList_.push_back(&c);
    if (c.hooks_ & Component::kFixedHook) fixedList_.push_back(&c);
    if (c.hooks_ & Component::kLateHook) lateList_.push_back(&c);
    c.listed_ = c.hooks_;
    c.parked_ = 0;
}

void Scene::unpark(Component& c) {
    // Indexed by bit position, so the order must match the hook bits: 1 update, 2 fixed, 4 late.
    std::vector<Component*>* lists[3] = {&updateList_, &fixedList_, &lateList_};
    for (std::uint8_t k = 0; k < 3; ++k) {
        auto bit = static_cast<std::uint8_t>(1u << k);
        if (!(c.parked_ & bit)) continue;
        c.parked_ &= static_cast<std::uint8_t>(~bit);
        // Kept off at its turn in the walk now under way, it is still there until the walk ends.
        if ((c.listed_ & bit) || !(c.hooks_ & bit) || c.destroyed_) continue;
        auto& list = *lists[k];
        auto at = std::lower_bound(list.begin(), list.end(), &c,
                                   [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
        auto pos = static_cast<std::size_t>(at - list.begin());
        list.insert(at, &c);
        c.listed_ |= bit;
        // Before the walk's place it was passed over in this walk, as it always was; after it,
        // it is reached in this walk, as it always was.
        std::size_t& walk = walkAt_[bit >> 1];
        // The walk's loop index is this very variable. With sequences 3, 7, 9 and the walk on 7
        // (index 1), inserting 5 at index 1 pushes 7 to index 2; without the step, 7 would run its
        // hook twice. Inserting 8 lands at index 2, still ahead, and needs no step.
        if (walk != kNotWalking && pos <= walk) ++walk;
    }
}

// awoken_ is set before the callback, so a component that is queued twice, or reached again from
// inside its own awake(), wakes and enters the start queue once.
void Scene::wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    c.awake();
    pendingStart_.push_back(&c);
}

void Scene::endBuild() {
    // Cleared first, so that setActive or attach called from an awake() below queues its
    // components instead of leaving them to the builder.
    building_ = false;
    // Index loop: awake() may create objects and components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->awoken_ && c->owner_->live_) wake(*c);
    }
}

void Scene::runPendingAwakes() {
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        // A component hidden since it was queued is dropped here; it is still not awoken, so
        // refreshLive gathers it again when its object is shown.
        for (Component* c : batch)
            if (c->owner_->live_) wake(*c);
    }
}

void Scene::runPendingStarts() {
    runPendingAwakes();
    bool progress = true;
    // Passes repeat until one starts nothing. If A is disabled and B's start() adds C, the first
    // pass starts B, the second starts C, and the third finds only A and stops.
    while (progress && !pendingStart_.empty()) {
        progress = false;
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (c->enabled && c->owner_->live_) {
                c->started_ = true;
                c->start();
                progress = true;
                // Whatever start() just added is awake before the next component in the batch
                // starts.
                runPendingAwakes();
            } else {
                waiting.push_back(c);  // starts when it is next live and enabled
            }
        }
        // Waiting components go ahead of those queued during this pass, so they keep their earlier
        // place.
        pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
        if (!progress) break;
    }
}

void Scene::flushDestroyed() {
    if (pendingDestroy_.empty()) return;
    std::vector<GameObject*> doomed;
    for (GameObject* g : pendingDestroy_)
        if (!g->destroyed_) g->collectSubtree(doomed);
    pendingDestroy_.clear();
    std::unordered_set<GameObject*> set;
    for (GameObject* g : doomed) {
        // An object queued twice, or queued along with its parent, appears in doomed more than
        // once; the set makes its onDestroy() run once.
        if (!set.insert(g).second) continue;
        g->destroyed_ = true;
        for (auto& c : g->components_) {
            engine_.routines().stopAll(*c);
            c->destroyed_ = true;
            c->onDestroy();
            // Cleared after onDestroy(), so handles still resolve during that callback and give
            // null afterwards.
            c->anchor_->target = nullptr;
        }
    }
    for (GameObject* g : doomed) {
        // Only the top of a doomed subtree hangs from a survivor; links between doomed objects
        // vanish with both ends.
        if (g->parent_ && !set.count(g->parent_)) {
            auto& sib = g->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
        }
    }
    ++generation_;
    auto dead = [](Component* c) { return c == nullptr || c->destroyed_; };
    // The test reads destroyed_ through the raw pointer, so these lists must be compacted before
    // objects_ frees the components.
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    for (auto* list : {&updateList_, &fixedList_, &lateList_}) std::erase_if(*list, dead);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dead), pendingAwake_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& o) { return set.count(o.get()) != 0; }),
                   objects_.end());
}

void Scene::destroyAll() {
    // Lets the destructor follow an explicit call without running onDestroy() a second time.
    if (tearingDown_) return;
    tearingDown_ = true;
    for (auto& o : objects_) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            engine_.routines().stopAll(*c);
            c->destroyed_ = true;
            c->onDestroy();
            c->anchor_->target = nullptr;
        }
    }
    components_.clear();
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
    ++generation_;
    pendingStart_.clear();
    pendingAwake_.clear();
    pendingDestroy_.clear();
    objects_.clear();
}

void Scene::transferPersistent(Scene& into) {
    std::vector<GameObject*> keep;
    for (auto& o : objects_)
        if (!o->parent_ && o->persistent && !o->destroyed_) o->collectSubtree(keep);
    if (keep.empty()) return;
    std::unordered_set<GameObject*> set(keep.begin(), keep.end());
    // Walks objects_ rather than keep, so objects arrive in the order they had here and not
    // subtree by subtree.
    for (auto& o : objects_) {
        if (!set.count(o.get())) continue;
        o->scene_ = &into;
        for (auto& c : o->components_) {
            into.components_.push_back(c.get());
            into.addToHookLists(*c);
        }
        ++into.generation_;
        // Only ownership moves: the object keeps its address, so plain pointers to it stay valid.
        // The null left behind is erased after the loop.
        into.objects_.push_back(std::move(o));
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    ++generation_;
    auto moved = [&](Component* c) { return set.count(c->owner_) != 0; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), moved), components_.end());
    for (auto* list : {&updateList_, &fixedList_, &lateList_}) std::erase_if(*list, moved);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [&](Component* c) { return set.count(c->owner_) != 0; }),
                        pendingStart_.end());
}

}  // namespace engine

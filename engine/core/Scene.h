// A scene owns its objects; references between objects are plain pointers valid while it lives.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/DebugCheck.h"
#include "engine/core/GameObject.h"
#include "engine/render/Environment.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame, with every child.
    void destroy(GameObject& obj);

    // First live object with the tag, in creation order.
    GameObject* findWithTag(const std::string& tag) const;
    GameObject* findByName(const std::string& name) const;
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every component in attachment order; entries are null after destruction until compaction.
    const std::vector<Component*>& components() const { return components_; }

    // Every component of type T (or derived), live or not, in attachment order. Cached per type
    // and rebuilt only after components were added or destroyed. The reference is invalidated
    // by the next call after such a change: copy it before adding components while iterating.
    template <class T>
    const std::vector<T*>& all() const {
        CacheSlot& slot = typeCache_[std::type_index(typeid(T))];
        if (!slot.list) slot.list = std::make_shared<std::vector<T*>>();
        auto& v = *static_cast<std::vector<T*>*>(slot.list.get());
        if (slot.generation != generation_) {
            v.clear();
            for (Component* c : components_)
                if (auto* t = dynamic_cast<T*>(c)) v.push_back(t);
            slot.generation = generation_;
        }
        return v;
    }
    // Bumped whenever a component is added or destroyed: a reader that copied what `all` gave
    // knows when its copy is stale.
    std::uint64_t componentGeneration() const { return generation_; }
    template <class T>
    void findAll(std::vector<T*>& out, bool liveOnly = true) const {
        for (T* t : all<T>())
            if (!liveOnly || t->gameObject().isLive()) out.push_back(t);
    }
    template <class T>
    T* findFirst(bool liveOnly = true) const {
        for (T* t : all<T>())
            if (!liveOnly || t->gameObject().isLive()) return t;
        return nullptr;
    }

    // The scene-wide look: sky, fog, light, weather.
    Environment& environment() { return environment_; }
    const Environment& environment() const { return environment_; }

    // Runtime internals.
    bool building() const { return building_; }
    void beginBuild() { building_ = true; }
    void endBuild();  // wakes everything live, in creation order
    void registerComponent(Component& c);
    void queueAwake(Component& c) { pendingAwake_.push_back(&c); }
    void queueStart(Component& c) { pendingStart_.push_back(&c); }
    void runPendingAwakes();
    void runPendingStarts();
    // The per-frame hooks, each over the components that have it, in creation order.
    void runFixedUpdates() { runHook<Component::kFixedHook, &Component::fixedUpdate>(fixedList_); }
    void runUpdates() { runHook<Component::kUpdateHook, &Component::update>(updateList_); }
    void runLateUpdates() { runHook<Component::kLateHook, &Component::lateUpdate>(lateList_); }
    void flushDestroyed();
    void destroyAll();
    // Moves persistent roots (and their subtrees) into `into`, keeping their components.
    void transferPersistent(Scene& into);
    static std::uint64_t nextSequence();

private:
    Environment environment_;
    void wake(Component& c);
    void addToHookLists(Component& c);
    friend class GameObject;
    // Index loop: a hook may add components (they join at the end and are not yet started).
    // Disabled components stay listed and are skipped with one read. A component whose object
    // is hidden leaves the list at its turn and comes back in creation order when the object is
    // shown (GameObject::refreshLive), so a scene's many hidden objects cost the walks nothing.
    template <std::uint8_t Bit, void (Component::*Hook)()>
    void runHook(std::vector<Component*>& list) {
        static_assert(Bit == 1 || Bit == 2 || Bit == 4);
        std::size_t& i = walkAt_[Bit >> 1];
        bool stale = false;
        for (i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            QV_DEBUG_CHECK(!c->destroyed_, "a destroyed component is still on a hook list");
            QV_DEBUG_CHECK(i == 0 || list[i - 1]->sequence_ < c->sequence_, "a hook list is out of creation order");
            if (!(c->hooks_ & Bit)) {
                stale = true;
            } else if (!*c->ownerLive_) {
                c->parked_ |= Bit;
                stale = true;
            } else if (c->started_ && c->isLive()) {
                (c->*Hook)();
                stale |= !(c->hooks_ & Bit);
            }
        }
        i = kNotWalking;
        if (stale)
            std::erase_if(list, [](Component* c) {
                bool off = !(c->hooks_ & Bit) || (c->parked_ & Bit);
                if (off) c->listed_ &= static_cast<std::uint8_t>(~Bit);
                return off;
            });
    }
    // Its object was shown: back on the lists it was kept off, in creation order.
    void unpark(Component& c);
    static constexpr std::size_t kNotWalking = ~std::size_t(0);
    std::size_t walkAt_[3] = {kNotWalking, kNotWalking, kNotWalking};  // by hook bit: 1, 2, 4
    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    struct CacheSlot {
        std::uint64_t generation = ~0ull;
        std::shared_ptr<void> list;
    };
    mutable std::unordered_map<std::type_index, CacheSlot> typeCache_;
    std::uint64_t generation_ = 0;  // bumped whenever the component list changes
    bool building_ = false;
    bool tearingDown_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine

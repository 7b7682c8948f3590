// Scene object: name, tag, active flag, transform hierarchy and its components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
    // First, with the local pose right after: the per-frame walks read liveness and most
    // updates move the object, so both share one cache line.
    bool activeSelf_ = true;
    bool live_ = true;
    bool destroyed_ = false;
    inline static std::uint64_t liveGeneration_ = 1;

public:
    GameObject(Scene& scene, std::string name, std::uint64_t sequence);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform transform{*this};
    std::string name;
    std::string tag;
    // Survives scene loads; only meaningful on a root object.
    bool persistent = false;

    bool activeSelf() const { return activeSelf_; }
    // Live = active itself and every parent active. Cached; kept current by setActive/setParent.
    bool isLive() const { return live_; }
    // Changes whenever any object's liveness does: a reader that kept the last one it saw can
    // trust the liveness it read then without visiting the object.
    static std::uint64_t liveGeneration() { return liveGeneration_; }
    // Showing an object wakes the components that become live (creation order); hiding one
    // stops the routines of everything below it. Pending delayed calls are not affected.
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool keepWorld = false);
    Scene& scene() const { return *scene_; }
    std::uint64_t sequence() const { return sequence_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto* ch : children_) ch->getComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void refreshLive(std::vector<Component*>& woke, std::vector<GameObject*>& died);
    void collectSubtree(std::vector<GameObject*>& out);

    Scene* scene_;
    std::uint64_t sequence_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

// Rigid bodies and colliders as components; a PhysicsWorld steps them and reports contacts.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class Collider;

struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    GameObject* gameObject = nullptr;  // the other object
    glm::vec3 point{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// Opaque per-component state owned by the physics world.
struct PhysicsProxy {
    virtual ~PhysicsProxy() = default;
    // Its component's shape, switch or liveness was written: looked at again before the next step.
    virtual void changed() {}
};

// A collider's shape value: reads like the plain value; a write that changes it tells the world,
// which otherwise never looks at the collider again. `get()` where a template wants the type.
template <class T>
class ShapeValue {
public:
    ShapeValue(Collider& c, const T& v) : value_(v), owner_(&c) {}
    ShapeValue(const ShapeValue&) = delete;

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    ShapeValue& operator=(const T& v);
    ShapeValue& operator=(const ShapeValue& o) { return this == &o ? *this : *this = o.value_; }
    ShapeValue& operator+=(const T& d) { return *this = value_ + d; }
    ShapeValue& operator-=(const T& d) { return *this = value_ - d; }
    template <class U>
    ShapeValue& operator*=(const U& m) {
        return *this = T(value_ * m);
    }

private:
    T value_;
    Collider* owner_;
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    float linearDamping = 0.05f;
    float angularDamping = 0.1f;
    glm::vec3 centerOfMassOffset{0.0f};
    // When set, the body turns as a solid box of this size would, whatever shape its colliders
    // have: a vehicle keeps its handling when its collider is fitted to what is drawn.
    glm::vec3 inertiaBox{0.0f};

    // Kinematic: held where it is (or where its transform is moved); velocity gone.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& v);
    void addForce(const glm::vec3& f) { force_ += f; }

    // World bookkeeping.
    std::unique_ptr<PhysicsProxy> proxy;
    glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f}, force_{0.0f};
    bool kinematic_ = false;
    bool kinematicChanged_ = false;
    bool velocityChanged_ = false;
};

class Collider : public Component {
public:
    Collider() { watchState(); }
    ShapeValue<bool> isTrigger{*this, false};
    ShapeValue<glm::vec3> center{*this, glm::vec3(0.0f)};
    // The rigid body on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;
    std::unique_ptr<PhysicsProxy> proxy;  // the world's, which keeps its own place in it

    void changed() {
        if (proxy) proxy->changed();
    }

protected:
    void stateChanged() override { changed(); }
};

template <class T>
ShapeValue<T>& ShapeValue<T>::operator=(const T& v) {
    // Stored even when equal (a -0 stays -0); only a real change reaches the world.
    bool same = v == value_;
    value_ = v;
    if (!same) owner_->changed();
    return *this;
}

class BoxCollider : public Collider {
public:
    ShapeValue<glm::vec3> size{*this, glm::vec3(1.0f)};
};

class SphereCollider : public Collider {
public:
    ShapeValue<float> radius{*this, 0.5f};
};

class CapsuleCollider : public Collider {
public:
    ShapeValue<float> radius{*this, 0.5f};
    ShapeValue<float> height{*this, 2.0f};  // end to end, along Y
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // One fixed step: sync transforms in, simulate, sync out, then dispatch the enter/exit and
    // collision callbacks collected during the step.
    virtual void step(Scene& scene, float dt) = 0;
    virtual void ignoreCollision(Collider& a, Collider& b, bool ignore = true) = 0;
    // The scene is about to be torn down: drop every body that belongs to it.
    virtual void clear() = 0;
    virtual const char* name() const = 0;
};

}  // namespace engine

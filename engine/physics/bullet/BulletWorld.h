// The physics world on Bullet: bodies made from the scene's components as they appear, trigger
// volumes and ray-cast vehicles, stepped at a fixed rate with callbacks dispatched after the step.
#pragma once
#include <memory>

#include "engine/physics/Physics.h"

namespace engine {

// Bodies are created lazily: each step picks up the Rigidbody, Collider and RaycastVehicle
// components attached since the last one, so builders need not register anything.
//
// - A collider under a Rigidbody (on its object or a parent) is part of that body; any other
//   collider is static geometry, which may still be moved by its transform.
// - A trigger collider is its own volume without collision response. Enter and exit reach the
//   components of both objects (and of the rigid body's object when the collider sits on a child),
//   once per start and end of overlap of a collider pair, including the end that comes from
//   disabling a collider or hiding its object. A destroyed collider ends its overlaps silently.
// - No trigger meets static geometry: a trigger pair is a trigger and a rigid body's collider, or
//   two triggers of which one rides on a rigid body.
// - Shapes and the layout of a body's colliders are read when they enter the world, and again
//   whenever a collider of the body is switched on or off.
// - ignoreCollision() separates the two colliders' bodies entirely when either collider shares
//   its body with other colliders; events are filtered for exactly the pair given.
class BulletWorld final : public PhysicsWorld {
public:
    BulletWorld();
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void step(Scene& scene, float dt) override;
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true) override;
    void clear() override;
    const char* name() const override { return "bullet"; }

    // What is in the world now (tests and benchmarks).
    struct Counts {
        int bodies = 0;    // rigid bodies in the world
        int volumes = 0;   // static colliders and triggers in the world
        int vehicles = 0;  // vehicles being driven
        int broadphasePairs = 0;
        int manifolds = 0;
    };
    Counts counts() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

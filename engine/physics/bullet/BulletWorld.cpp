#include "engine/physics/bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastVehicle.h"

namespace engine {

namespace {

// Broadphase groups. No trigger pairs with static geometry (no rule listens for scenery inside a
// volume, and the bus's volumes lie on the road all the time), and kinematic solids meet neither
// static geometry nor each other: nothing could come of those pairs but cost.
enum Group : int {
    // One bit per group, so that masks can be or-ed together; kAll is the sum of the five bits and
    // has to grow with any new group.
    kStatic = 1,
    kStaticTrigger = 2,
    kDynamic = 4,
    kKinematic = 8,
    kBodyTrigger = 16,
    kAll = 31,
};

int maskOf(int group) {
    switch (group) {
        case kStatic: return kDynamic;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
        default: return kAll;
    }
}

// What a Bullet object's user pointer points at.
enum Kind : int { kNone = 0, kBodyKind = 1, kVolumeKind = 2 };

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct Pose {
    glm::vec3 p{0.0f};
    glm::quat r{1.0f, 0.0f, 0.0f, 0.0f};
};

// Bullet's quaternion constructor takes w last and glm's takes it first, so the order changes here
// and changes back in toPose().
btTransform toBt(const Pose& pose) {
    return btTransform(btQuaternion(pose.r.x, pose.r.y, pose.r.z, pose.r.w), toBt(pose.p));
}
Pose toPose(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {toGl(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

Pose poseOf(const GameObject& g) { return {g.transform.position(), g.transform.rotation()}; }

// The absolute value makes q and -q count as equal, since both describe the same rotation. The
// rotation limit comes to about 0.16 degrees.
bool samePose(const Pose& a, const Pose& b) {
    // Parented transforms do not round-trip bit for bit: a tenth of a millimetre is no teleport.
    return glm::length(a.p - b.p) < 1e-4f && std::abs(glm::dot(a.r, b.r)) > 1.0f - 1e-6f;
}

glm::vec3 lossyScale(const GameObject& g) {
    if (!g.parent()) return glm::abs(g.transform.localScale.get());
    glm::mat4 m = g.transform.worldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

Pose colliderPose(const Collider& c) {
    Pose p = poseOf(c.gameObject());
    const glm::vec3& center = c.center;
    if (center != glm::vec3(0.0f)) p.p += p.r * (center * lossyScale(c.gameObject()));
    return p;
}

// The body's frame sits at its centre of mass, offset from the object's origin.
Pose bodyFrame(const Pose& object, const glm::vec3& comOffset) { return {object.p + object.r * comOffset, object.r}; }
// Undoes bodyFrame() when given the same offset: an unrotated body at (0, 1, 0) with offset (0,
// 0.5, 0) puts the object at (0, 0.5, 0).
Pose objectFrame(const Pose& body, const glm::vec3& comOffset) { return {body.p - body.r * comOffset, body.r}; }

std::unique_ptr<btCollisionShape> makeShape(const Collider& c) {
    glm::vec3 s = lossyScale(c.gameObject());
    constexpr float kMin = 1e-3f;
    if (auto* b = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(toBt(glm::max(glm::abs(b->size.get()) * s * 0.5f, glm::vec3(kMin))));
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::max(sp->radius * std::max({s.x, s.y, s.z}), kMin));
    if (auto* cp = dynamic_cast<const CapsuleCollider*>(&c)) {
        float r = std::max(cp->radius * std::max(s.x, s.z), kMin);
        return std::make_unique<btCapsuleShape>(r, std::max(cp->height * s.y - 2.0f * r, 0.0f));
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// An unordered pair of colliders, compared by sequence alone. The pointers take no part, so the
// order of the sorted lists, and with it the order of callbacks, does not depend on memory
// addresses.
struct PairKey {
    Collider* a = nullptr;  // the lower sequence of the two
    Collider* b = nullptr;
    std::uint64_t sa = 0, sb = 0;  // their sequences, kept here to sort without chasing pointers
    friend bool operator<(const PairKey& x, const PairKey& y) { return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb; }
    friend bool operator==(const PairKey& x, const PairKey& y) { return x.sa == y.sa && x.sb == y.sb; }
    bool has(const Collider* c) const { return a == c || b == c; }
};

// Both argument orders give the same key: sequences 7 and 3 become sa = 3, sb = 7 either way.
// Without this, a pair that Bullet reports the other way round in the next step would look like a
// new one.
PairKey keyOf(Collider* x, Collider* y) {
    std::uint64_t sx = x->sequence(), sy = y->sequence();
    return sx < sy ? PairKey{x, y, sx, sy} : PairKey{y, x, sy, sx};
}

// A solid contact found in the manifolds; the details are read only for new ones.
struct Touch {
    PairKey key;
    // Belongs to the dispatcher, so it is read before callbacks run and not kept for the next
    // step.
    const btPersistentManifold* manifold = nullptr;
    int point = 0;
    // Bullet's order of the two bodies need not be the key's order; this says which side of the
    // manifold belongs to key.a.
    bool aIsBody0 = true;
};

// Pairs of Bullet objects kept apart by ignoreCollision().
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Raw pointers worked out from the collider pairs by applyIgnores(), which has to run again
    // whenever an object enters or leaves the world.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> ignored;

    // The pair may arrive either way round, so both orders are compared. Pairs that are not listed
    // still go through Bullet's own test.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        for (auto& [x, y] : ignored)
            if ((x == a && y == b) || (x == b && y == a)) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Exact ray against a box in its own frame (slabs). Bullet's iterative convex cast loses
// centimetres on large boxes such as a road or the ground, which sets the suspension chattering.
bool rayBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
            btScalar& fraction, btVector3& normal) {
    btTransform inv = box.inverse();
    // In the box's own frame its faces lie at plus and minus half on each axis. d spans the whole
    // ray, so the fractions run from 0 at its start to 1 at its end.
    btVector3 a = inv * from, d = inv * to - a;
    btScalar t0 = 0, t1 = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the axis cannot narrow the range, only rule out a hit
        // when the start lies outside the slab. It also keeps a near-zero d out of the division
        // below.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // Where the ray crosses the low and the high face. Going from y = 2 to y = -2 with half =
        // 0.5, d is -4, n is 0.625 and f is 0.375; the swap makes 0.375 the entry, through the
        // upper face, so s turns to +1.
        btScalar n = (-half[i] - a[i]) / d[i], f = (half[i] - a[i]) / d[i];
        btScalar s = -1;
        if (n > f) {
            std::swap(n, f);
            s = 1;
        }
        // The latest entry of the three axes is where the ray really enters the box, and its axis
        // and sign give the normal. t1 keeps the earliest exit; an entry beyond it means the ray
        // passes by.
        if (n > t0) {
            t0 = n;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;  // starts inside: not a surface below the wheel
    fraction = t0;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    normal = box.getBasis() * local;
    return true;
}

// Wheel rays see solid geometry only, never the chassis itself or a trigger.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    // Keeps references only, so the world and both bodies must outlive it. forget(BodyProxy&)
    // drops the raycaster before the chassis is freed.
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, btRigidBody& fixed)
        : world_(world), chassis_(chassis), fixed_(fixed) {}

    // Gives the rigid body that was hit, or null for a miss; btRaycastVehicle takes any non-null
    // result as ground under the wheel. The broadphase offers the objects whose bounds the ray
    // crosses, process() filters them, test() finds the exact hit and consider() keeps the
    // nearest.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btBroadphaseRayCallback {
            btCollisionWorld* world = nullptr;
            const btCollisionObject* self = nullptr;
            btVector3 from, to;
            btScalar best = 1;
            btVector3 normal{0, 1, 0};
            const btCollisionObject* hit = nullptr;

            void consider(const btCollisionObject* o, btScalar f, const btVector3& n) {
                // A later hit has to be strictly nearer, but the first is taken even at fraction
                // 1, the very end of the ray, where f < best would fail.
                if (f < best || !hit) {
                    best = f;
                    normal = n;
                    hit = o;
                }
            }
            // Boxes take the exact test, compounds recurse into their children, and other shapes
            // use Bullet's ray test. The object passed down stays the outer one, because that is
            // the body the vehicle pushes against.
            void test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t) {
                btScalar f;
                btVector3 n;
                // A btBoxShape stores its half extents shrunk by the collision margin; asking for
                // them with the margin gives the real outer faces.
                if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    if (rayBox(from, to, t, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), f, n))
                        consider(o, f, n);
                } else if (shape->isCompound()) {
                    auto* c = static_cast<const btCompoundShape*>(shape);
                    for (int i = 0; i < c->getNumChildShapes(); ++i)
                        test(o, c->getChildShape(i), t * c->getChildTransform(i));
                } else {
                    btCollisionWorld::ClosestRayResultCallback cb(from, to);
                    btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
                    // No parent wrapper and no part or child index: the shape is tested as if it
                    // stood alone at t.
                    btCollisionObjectWrapper wrap(nullptr, shape, o, t, -1, -1);
                    btCollisionWorld::rayTestSingleInternal(rayFrom, rayTo, &wrap, cb);
                    if (cb.hasHit()) consider(o, cb.m_closestHitFraction, cb.m_hitNormalWorld);
                }
            }
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // The ray starts at the suspension mount, which may lie inside the chassis, so the
                // vehicle's own body must be left out.
                if (o == self || !o->hasContactResponse()) return true;
                if (!(proxy->m_collisionFilterGroup & (kStatic | kDynamic | kKinematic))) return true;
                test(o, o->getCollisionShape(), o->getWorldTransform());
                return true;
            }
        } cb;
        cb.self = &chassis_;
        cb.from = from;
        cb.to = to;
        btVector3 dir = (to - from).normalized();
        // The broadphase walk reads the inverse direction, the signs and the length from the
        // callback, so they must be filled in before rayTest(). A zero component gets a very large
        // inverse instead of a division by zero.
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
        }
        // dir has unit length, so this is the length of the ray and ends the walk at its far end.
        cb.m_lambda_max = dir.dot(to - from);
        world_.getBroadphase()->rayTest(from, to, cb);
        if (!cb.hit) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, cb.best);
        result.m_hitNormalInWorld = cb.normal.normalized();
        result.m_distFraction = cb.best;
        // The vehicle only needs a rigid body to push against; static geometry stands for the fixed one.
        if (auto* rb = btRigidBody::upcast(const_cast<btCollisionObject*>(cb.hit))) return rb;
        // Reached when a volume's plain btCollisionObject was hit, for which upcast() gives null.
        // Passing that null on would tell the vehicle there is no ground.
        return &fixed_;
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    btRigidBody& fixed_;
};

// Declared early because Impl holds pointers to them; their definitions follow Impl, as their
// destructors call its forget().
struct BodyProxy;
struct VolumeProxy;
struct VehicleProxy;

}  // namespace

// Bullet's default pools (4,096 contacts and as many pair algorithms) are megabytes written at
// start for more contacts than a level ever has; past these each one is allocated on its own.
static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct BulletWorld::Impl {
    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only what moved gets its bounds refreshed: static volumes are updated by hand.
        world.setForceUpdateAllAabbs(false);
        // Fatten moving bounds along their motion: a car at city speed then re-enters the tree
        // every few steps instead of every step.
        broadphase.setVelocityPrediction(0.5f);
        // With no mass the body cannot be moved, so a wheel pushing against static geometry moves
        // only the vehicle. It is never added to the world.
        fixedBody.setMassProps(0, btVector3(0, 0, 0));
    }

    btDefaultCollisionConfiguration config{poolSizes()};
    FilteringDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btRigidBody fixedBody{0.0f, nullptr, nullptr};

    Scene* scene = nullptr;
    std::uint64_t lastSequence = 0;
    std::vector<BodyProxy*> bodies;
    // One per collider, in attachment order; a collider taken out leaves a hole (each proxy
    // knows its slot), closed up once holes are half the list.
    std::vector<VolumeProxy*> volumes;
    std::size_t holes = 0;
    Transform::Changes moved;          // the volumes' transforms written since the last step
    std::vector<VolumeProxy*> dirty;   // written, switched, shown or hidden since the last step
    std::vector<VolumeProxy*> nudged;  // moved in this step: asleep again after it
    bool clearing = false;             // every proxy is going: the lists are emptied at once
    std::vector<VehicleProxy*> vehicles;
    // Raised when colliders may have to change owner, and lowered by attach(). It starts true so
    // that the first step works everything out.
    bool attachDirty = true;
    // Raised when an object enters or leaves the world or the ignored pairs change; step() then
    // resolves those pairs to Bullet objects again.
    bool structureChanged = true;
    std::vector<PairKey> triggers;  // overlapping after the last step, sorted
    std::vector<PairKey> touching;  // solid contacts after the last step, sorted
    // Kept by collider, not by Bullet object, so a pair can be ignored before either collider is
    // in the world and stays ignored when a body is rebuilt. In order of request, hence the linear
    // search.
    std::vector<PairKey> ignored;

    void discover(Scene& s);
    void mark(VolumeProxy& vp);
    void closeHoles();
    // Gives a component its proxy unless it has one; true when it was new.
    template <class P, class C>
    bool adopt(C& c, std::vector<P*>& list) {
        if (c.proxy) return false;
        auto p = std::make_unique<P>(*this, c);
        list.push_back(p.get());
        c.proxy = std::move(p);
        return true;
    }
    void attach();
    void syncVolumes();
    void syncBodies();
    void syncVehicles(float dt);
    void applyIgnores();
    void writeBack();
    void collectAndDispatch();

    void rebuild(BodyProxy& bp);
    void configure(BodyProxy& bp);
    void addBody(BodyProxy& bp);
    void removeBody(BodyProxy& bp);
    void removeVolume(VolumeProxy& vp);
    void removeVehicle(VehicleProxy& vp);
    void buildVehicle(VehicleProxy& vp, BodyProxy& bp);

    void forget(BodyProxy& bp);
    void forget(VolumeProxy& vp);
    void forget(VehicleProxy& vp);

    Collider* colliderOf(const btCollisionObject* o, int index) const;
    bool oneCollider(const btCollisionObject* o) const;
    Rigidbody* bodyOf(const Collider* c) const;
    bool isIgnored(const PairKey& k) const { return std::find(ignored.begin(), ignored.end(), k) != ignored.end(); }
    btCollisionObject* objectOf(Collider* c) const;
};

namespace {

// The Bullet side of a Rigidbody. Its destructor calls forget() while the body and shapes still
// exist, so Bullet lets go of them before they are freed.
struct BodyProxy final : PhysicsProxy {
    BodyProxy(BulletWorld::Impl& w, Rigidbody& r) : world(&w), rb(&r) {}
    ~BodyProxy() override {
        if (world) world->forget(*this);
    }
    BulletWorld::Impl* world;
    Rigidbody* rb;
    // The order of these three matters: members are destroyed from the last to the first, so the
    // body goes before the compound it uses, and the compound before the children it points to.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;  // compound child i is parts[i]; null once that collider is gone
    bool inWorld = false;
    // The mode configure() last applied; a difference from the component means the body was
    // switched between held and free.
    bool kinematic = false;
    bool rebuild = true;
    bool neverSleep = false;  // a driven vehicle must react to its controls at once
    bool useGravity = true;
    // The component's mass as last applied. -1 differs from any real mass, so it makes
    // syncBodies() call configure().
    float mass = -1.0f;
    float linearDamping = -1.0f, angularDamping = -1.0f;
    Pose written;  // the object's pose as last read or written by the world
    // Velocity just before the simulation. Contacts report this one, because by the time callbacks
    // run the solver has already changed the body's velocity.
    glm::vec3 velocityBefore{0.0f};
};

struct VolumeProxy final : PhysicsProxy {
    VolumeProxy(BulletWorld::Impl& w, Collider& c) : world(&w), col(&c) {}
    ~VolumeProxy() override {
        if (world) world->forget(*this);
    }
    BulletWorld::Impl* world;
    Collider* col;
    BodyProxy* owner = nullptr;     // a solid collider of this body, part of its compound shape
    Rigidbody* attached = nullptr;  // the rigid body a trigger rides on
    bool inCompound = false;
    bool wasTrigger = false;
    int group = 0;  // for a collider of its own (static geometry or a trigger)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool moved = false;
    bool posed = false;   // its pose read since its transform was last written
    bool queued = false;  // in the world's dirty list
    std::size_t slot = 0;
    Pose written;
    glm::vec3 center{0.0f};

    void changed() override {
        if (world) world->mark(*this);
    }
};

struct VehicleProxy final : PhysicsProxy {
    VehicleProxy(BulletWorld::Impl& w, RaycastVehicle& v) : world(&w), vehicle(&v) {}
    ~VehicleProxy() override {
        if (world) world->forget(*this);
    }
    BulletWorld::Impl* world;
    RaycastVehicle* vehicle;
    // The body that bt was built on; null once that body is gone.
    BodyProxy* body = nullptr;
    // Must stay declared before bt: the vehicle points to its raycaster, so bt has to be destroyed
    // first.
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> bt;
    bool inWorld = false;
};

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

template <class T>
void blank(std::vector<T*>& v, T* x) {
    std::replace(v.begin(), v.end(), x, static_cast<T*>(nullptr));
}

bool isActive(const Component& c) { return c.enabled && c.gameObject().isLive(); }

}  // namespace

// ---------------------------------------------------------------- discovery and attachment

void BulletWorld::Impl::discover(Scene& s) {
    const auto& comps = s.components();
    // Components are kept in attachment order, so only the tail can be new.
    std::size_t i = comps.size();
    while (i > 0 && (!comps[i - 1] || comps[i - 1]->sequence() > lastSequence)) --i;
    for (; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!c) continue;
        lastSequence = std::max(lastSequence, c->sequence());
        if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
            attachDirty |= adopt<BodyProxy>(*rb, bodies);
        } else if (auto* col = dynamic_cast<Collider*>(c)) {
            if (adopt<VolumeProxy>(*col, volumes)) {
                attachDirty = true;
                auto& vp = static_cast<VolumeProxy&>(*col->proxy);
                vp.slot = volumes.size() - 1;
                mark(vp);
            }
            moved.watch(col->gameObject().transform);
        } else if (auto* v = dynamic_cast<RaycastVehicle*>(c)) {
            adopt<VehicleProxy>(*v, vehicles);
        }
    }
}

void BulletWorld::Impl::mark(VolumeProxy& vp) {
    if (vp.queued) return;
    vp.queued = true;
    dirty.push_back(&vp);
}

void BulletWorld::Impl::closeHoles() {
    volumes.erase(std::remove(volumes.begin(), volumes.end(), nullptr), volumes.end());
    for (std::size_t i = 0; i < volumes.size(); ++i) volumes[i]->slot = i;
    holes = 0;
}

void BulletWorld::Impl::attach() {
    // Only a collider written since the last step can have become a trigger or stopped being one.
    for (VolumeProxy* vp : dirty)
        if (vp && vp->col->isTrigger != vp->wasTrigger) attachDirty = true;
    if (!attachDirty) return;
    attachDirty = false;
    for (VolumeProxy* vp : volumes) {
        if (!vp) continue;
        Collider& c = *vp->col;
        vp->wasTrigger = c.isTrigger;
        Rigidbody* rb = c.attachedRigidbody();
        auto* bp = rb ? static_cast<BodyProxy*>(rb->proxy.get()) : nullptr;
        BodyProxy* owner = !c.isTrigger ? bp : nullptr;
        int group = owner ? 0 : c.isTrigger ? (rb ? kBodyTrigger : kStaticTrigger) : kStatic;
        if (owner == vp->owner && group == vp->group && rb == vp->attached) continue;
        mark(*vp);
        if (vp->owner) vp->owner->rebuild = true;
        if (vp->inWorld) removeVolume(*vp);
        vp->owner = owner;
        vp->group = group;
        vp->attached = rb;
        vp->inCompound = false;
        if (owner) owner->rebuild = true;
    }
}

// ---------------------------------------------------------------- volumes: static geometry and triggers

void BulletWorld::Impl::syncVolumes() {
    moved.take([this](Transform& t) {
        for (const auto& comp : t.gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()))
                if (auto* vp = static_cast<VolumeProxy*>(c->proxy.get()); vp && vp->world == this) {
                    vp->posed = false;
                    mark(*vp);
                }
    });
    if (dirty.empty()) return;
    // Only what was written, moved, switched, shown or hidden is looked at; static scenery is
    // read once. In attachment order, so bodies enter the world as they always did.
    std::vector<VolumeProxy*> todo;
    todo.swap(dirty);
    todo.erase(std::remove(todo.begin(), todo.end(), nullptr), todo.end());
    std::sort(todo.begin(), todo.end(), [](const VolumeProxy* a, const VolumeProxy* b) { return a->slot < b->slot; });
    // Nothing below writes a pose: scenery sharing its ancestors checks each of them once.
    Transform::ReadPass pass;
    for (VolumeProxy* vp : todo) {
        vp->queued = false;
        Collider& c = *vp->col;
        bool want = c.enabled && c.gameObject().isLive();
        if (vp->owner) {
            if (want != vp->inCompound) vp->owner->rebuild = true;
            continue;
        }
        if (!want) {
            if (vp->inWorld) removeVolume(*vp);
            continue;
        }
        if (vp->inWorld && vp->posed && c.center.get() == vp->center) continue;
        vp->posed = true;
        vp->center = c.center;
        Pose pose = colliderPose(c);
        if (!vp->inWorld) {
            vp->shape = makeShape(c);
            if (!vp->object) vp->object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *vp->object;
            o.setCollisionShape(vp->shape.get());
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            o.setWorldTransform(toBt(pose));
            o.setUserIndex(kVolumeKind);
            o.setUserPointer(vp);
            world.addCollisionObject(&o, vp->group, maskOf(vp->group));
            vp->inWorld = true;
            vp->moved = true;
            structureChanged = true;
        } else if (!samePose(pose, vp->written)) {
            vp->object->setWorldTransform(toBt(pose));
            world.updateSingleAabb(vp->object.get());
            vp->moved = true;
        }
        vp->written = pose;
        // A volume is tested against sleeping bodies only in steps in which it moved.
        if (vp->moved) {
            vp->object->forceActivationState(ACTIVE_TAG);
            nudged.push_back(vp);
        }
    }
}

// The Bullet object stays allocated for a later return. The ignored pairs must be resolved again,
// because the dispatcher's list may still name it.
void BulletWorld::Impl::removeVolume(VolumeProxy& vp) {
    if (vp.inWorld) world.removeCollisionObject(vp.object.get());
    vp.inWorld = false;
    structureChanged = true;
}

// ---------------------------------------------------------------- rigid bodies

void BulletWorld::Impl::rebuild(BodyProxy& bp) {
    if (bp.inWorld) removeBody(bp);
    Rigidbody& rb = *bp.rb;
    Pose frame = bodyFrame(poseOf(rb.gameObject()), rb.centerOfMassOffset);
    btTransform toBody = toBt(frame).inverse();
    auto shape = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<Collider*> parts;
    for (VolumeProxy* vp : volumes) {
        if (!vp || vp->owner != &bp) continue;
        vp->inCompound = isActive(*vp->col);
        if (!vp->inCompound) continue;
        children.push_back(makeShape(*vp->col));
        shape->addChildShape(toBody * toBt(colliderPose(*vp->col)), children.back().get());
        parts.push_back(vp->col);
    }
    // Always a compound, even for one collider: its child bounds test is a cheap early out for
    // pairs whose fattened broadphase bounds touch while the shapes do not.
    btCollisionShape* use = shape.get();
    if (!bp.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, use);
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserIndex(kBodyKind);
        bp.body->setUserPointer(&bp);
    } else {
        bp.body->setCollisionShape(use);
    }
    bp.shape = std::move(shape);
    bp.childShapes = std::move(children);
    bp.parts = std::move(parts);
    btTransform t = toBt(frame);
    bp.body->setWorldTransform(t);
    bp.body->setInterpolationWorldTransform(t);
    bp.written = poseOf(rb.gameObject());
    bp.mass = -1.0f;  // mass properties follow the new shape
    bp.rebuild = false;
}

void BulletWorld::Impl::configure(BodyProxy& bp) {
    Rigidbody& rb = *bp.rb;
    btRigidBody& b = *bp.body;
    bool kin = rb.isKinematic();
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kin) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Kinematic bodies never sleep: a sleeping one would not notice its transform moving.
        b.forceActivationState(DISABLE_DEACTIVATION);
        // Held exactly where it is: no velocity carried into the first kinematic step.
        b.setInterpolationWorldTransform(b.getWorldTransform());
    } else {
        b.setCollisionFlags(flags);
        float m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);
        glm::vec3 box = rb.inertiaBox;
        if (box.x > 0 && box.y > 0 && box.z > 0) btBoxShape(toBt(box * 0.5f)).calculateLocalInertia(m, inertia);
        else if (!bp.parts.empty()) b.getCollisionShape()->calculateLocalInertia(m, inertia);
        b.setMassProps(m, inertia);
        b.forceActivationState(bp.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
    }
    b.updateInertiaTensor();
    bp.kinematic = kin;
    bp.mass = rb.mass;
    rb.kinematicChanged_ = false;
}

void BulletWorld::Impl::addBody(BodyProxy& bp) {
    btRigidBody& b = *bp.body;
    int group = bp.kinematic ? kKinematic : kDynamic;
    // addRigidBody() hands the body the world's gravity unless this flag is set, so the flag has
    // to be right before the call. The setGravity() after it clears what an earlier stay in the
    // world left behind.
    if (bp.useGravity) b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&b, group, maskOf(group));
    if (!bp.useGravity) b.setGravity(btVector3(0, 0, 0));
    bp.inWorld = true;
    structureChanged = true;
}

void BulletWorld::Impl::removeBody(BodyProxy& bp) {
    if (bp.inWorld) world.removeRigidBody(bp.body.get());
    bp.inWorld = false;
    structureChanged = true;
}

// Brings each body in line with its component: shape first, then mode and mass, place, damping,
// velocity and force. The order matters, because entering the world sets the velocity, and one
// asked for through setVelocity() must come after that to win.
void BulletWorld::Impl::syncBodies() {
    for (BodyProxy* bpp : bodies) {
        BodyProxy& bp = *bpp;
        Rigidbody& rb = *bp.rb;
        if (!rb.gameObject().isLive()) {
            if (bp.inWorld) removeBody(bp);
            continue;
        }
        // A body re-added for a new shape, mass or gravity keeps moving; one that comes back from
        // being hidden, or switches between held and free, starts at rest.
        bool wasIn = bp.inWorld;
        btVector3 keepLinear(0, 0, 0), keepAngular(0, 0, 0);
        if (wasIn) {
            keepLinear = bp.body->getLinearVelocity();
            keepAngular = bp.body->getAngularVelocity();
        }
        if (bp.rebuild) rebuild(bp);
        // Has to be read before configure() overwrites bp.kinematic, since it decides below
        // whether the old velocity is kept.
        bool switched = bp.body && bp.kinematic != rb.isKinematic();
        // rebuild() takes the body out and leaves the mass at -1, so a new shape passes through
        // here too. A free body whose mass goes from 10 to 20 is taken out, gets its new inertia
        // and goes back in with the same velocity.
        if (switched || bp.mass != rb.mass || bp.useGravity != rb.useGravity || !bp.inWorld) {
            if (bp.inWorld) removeBody(bp);
            bp.useGravity = rb.useGravity;
            configure(bp);
        }
        btRigidBody& b = *bp.body;
        Pose now = poseOf(rb.gameObject());
        if (!bp.inWorld) {
            btTransform t = toBt(bodyFrame(now, rb.centerOfMassOffset));
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            addBody(bp);
            if (!bp.kinematic) {
                bool keep = wasIn && !switched;
                b.setLinearVelocity(keep ? keepLinear : btVector3(0, 0, 0));
                b.setAngularVelocity(keep ? keepAngular : btVector3(0, 0, 0));
                // The body now rests, so the component has to say the same. A setVelocity() still
                // waiting is spared and applied further down.
                if (!keep && !rb.velocityChanged_) rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
                b.activate(true);
            }
        } else if (bp.kinematic) {
            // Transforms drive kinematic bodies; Bullet derives their velocity from the move.
            b.setWorldTransform(toBt(bodyFrame(now, rb.centerOfMassOffset)));
        } else if (!samePose(now, bp.written)) {
            // A dynamic body moved by its transform: teleport, keeping its velocity.
            btTransform t = toBt(bodyFrame(now, rb.centerOfMassOffset));
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            b.activate(true);
        }
        bp.written = now;
        // The component's raw values are compared and stored, while Bullet gets them limited to 0
        // to 1; a damping of 2 is therefore sent once, as 1, and not in every step.
        if (bp.linearDamping != rb.linearDamping || bp.angularDamping != rb.angularDamping) {
            b.setDamping(std::clamp(rb.linearDamping, 0.0f, 1.0f), std::clamp(rb.angularDamping, 0.0f, 1.0f));
            bp.linearDamping = rb.linearDamping;
            bp.angularDamping = rb.angularDamping;
        }
        // A velocity or force given to a held body is dropped, not saved for when it is freed:
        // both requests are cleared whether or not they were applied.
        if (rb.velocityChanged_) {
            if (!bp.kinematic) {
                b.setLinearVelocity(toBt(rb.velocity_));
                b.setAngularVelocity(toBt(rb.angularVelocity_));
                b.activate(true);
            }
            rb.velocityChanged_ = false;
        }
        // Forces added up since the last step act for one step; left in place, they would push
        // again in the next.
        if (rb.force_ != glm::vec3(0.0f)) {
            if (!bp.kinematic) {
                b.applyCentralForce(toBt(rb.force_));
                b.activate(true);
            }
            rb.force_ = glm::vec3(0.0f);
        }
        bp.velocityBefore = bp.kinematic ? glm::vec3(0.0f) : toGl(b.getLinearVelocity());
    }
}

// ---------------------------------------------------------------- vehicles

void BulletWorld::Impl::buildVehicle(VehicleProxy& vp, BodyProxy& bp) {
    RaycastVehicle& v = *vp.vehicle;
    // A btRaycastVehicle can gain wheels but not lose them, so a different wheel count or body
    // means building a new one. The old one leaves the world before it is replaced.
    if (vp.inWorld) removeVehicle(vp);
    btRaycastVehicle::btVehicleTuning tuning;
    vp.raycaster = std::make_unique<WheelRaycaster>(world, *bp.body, fixedBody);
    vp.bt = std::make_unique<btRaycastVehicle>(tuning, bp.body.get(), vp.raycaster.get());
    // Axis numbers for right, up and forward: X, Y and Z. The vehicle's speed is measured along
    // the last one.
    vp.bt->setCoordinateSystem(0, 1, 2);
    for (const RaycastVehicle::Wheel& w : v.wheels) {
        // Bullet's chassis space starts at the centre of mass: a connection at (1, 0, 2) with a
        // centre of mass offset of (0, -0.5, 0) becomes (1, 0.5, 2).
        glm::vec3 cs = w.connection - bp.rb->centerOfMassOffset;
        // The suspension points down and the axle along -X. The default tuning passed here does
        // not last: syncVehicles() overwrites it before the simulation.
        vp.bt->addWheel(toBt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, tuning,
                        false);
    }
    vp.body = &bp;
    // configure() reads this flag whenever it runs again, but it has already run for this step, so
    // the body is also kept awake directly.
    if (!bp.neverSleep) {
        bp.neverSleep = true;
        if (!bp.kinematic) bp.body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Only stops the vehicle from being stepped. bt stays, so a vehicle that is held for a while goes
// on afterwards with the same wheels.
void BulletWorld::Impl::removeVehicle(VehicleProxy& vp) {
    if (vp.inWorld) world.removeAction(vp.bt.get());
    vp.inWorld = false;
}

void BulletWorld::Impl::syncVehicles(float dt) {
    for (VehicleProxy* vpp : vehicles) {
        VehicleProxy& vp = *vpp;
        RaycastVehicle& v = *vp.vehicle;
        // Looked up in each step, since the body may have been added or replaced since the last
        // one.
        auto* rb = v.gameObject().getComponent<Rigidbody>();
        auto* bp = rb ? static_cast<BodyProxy*>(rb->proxy.get()) : nullptr;
        bool want = v.enabled && bp && bp->inWorld && !bp->kinematic && v.gameObject().isLive();
        if (!want) {
            removeVehicle(vp);
            v.speedKmh_ = 0.0f;
            continue;
        }
        // Only these three cases need a new vehicle. The other settings, mount points included,
        // are copied over below in each step, so changing a radius or the steering takes effect at
        // once.
        if (!vp.bt || vp.body != bp || vp.bt->getNumWheels() != static_cast<int>(v.wheels.size()))
            buildVehicle(vp, *bp);
        if (!vp.inWorld) {
            world.addAction(vp.bt.get());
            vp.inWorld = true;
        }
        float mass = std::max(bp->rb->mass, 1e-4f);
        for (int i = 0; i < vp.bt->getNumWheels(); ++i) {
            const RaycastVehicle::Wheel& w = v.wheels[i];
            btWheelInfo& wi = vp.bt->getWheelInfo(i);
            wi.m_chassisConnectionPointCS = toBt(w.connection - bp->rb->centerOfMassOffset);
            wi.m_wheelsRadius = w.radius;
            wi.m_suspensionRestLength1 = w.suspensionRestLength;
            wi.m_suspensionStiffness = v.suspensionStiffness;
            wi.m_wheelsDampingCompression = v.dampingCompression;
            wi.m_wheelsDampingRelaxation = v.dampingRelaxation;
            // Bullet wants this one in centimetres: 0.3 metres becomes 30.
            wi.m_maxSuspensionTravelCm = v.maxSuspensionTravel * 100.0f;
            wi.m_frictionSlip = v.frictionSlip;
            wi.m_rollInfluence = v.rollInfluence;
            // Suspension forces scale with the body's mass; the cap only guards against a spike.
            wi.m_maxSuspensionForce = mass * 100.0f;
            vp.bt->setSteeringValue(w.steering, i);
            vp.bt->applyEngineForce(w.engineForce, i);
            // A brake of 3000 newtons over a step of 0.02 seconds becomes an impulse of 60. A
            // negative brake counts as none.
            vp.bt->setBrake(std::max(w.brake, 0.0f) * dt, i);  // Bullet takes the brake as an impulse
        }
    }
}

// ---------------------------------------------------------------- ignoring pairs

btCollisionObject* BulletWorld::Impl::objectOf(Collider* c) const {
    // Gives the Bullet object that stands for a collider: its body when it is part of a compound,
    // otherwise its own. Null means it is not in the world now; the pair is then passed over until
    // structureChanged brings another try.
    auto* vp = static_cast<VolumeProxy*>(c->proxy.get());
    if (!vp) return nullptr;
    if (vp->owner) return vp->owner->inWorld && vp->inCompound ? vp->owner->body.get() : nullptr;
    return vp->inWorld ? vp->object.get() : nullptr;
}

void BulletWorld::Impl::applyIgnores() {
    // Built from nothing each time, so no pointer to an object that has left stays behind.
    dispatcher.ignored.clear();
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (const PairKey& k : ignored) {
        btCollisionObject* a = objectOf(k.a);
        btCollisionObject* b = objectOf(k.b);
        // Colliders of the same body share one Bullet object, and an object is not paired with
        // itself.
        if (!a || !b || a == b) continue;
        dispatcher.ignored.emplace_back(a, b);
        // Drop any contact the pair already has: the dispatcher will not refresh it.
        if (btBroadphasePair* pair = cache->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle()))
            cache->cleanOverlappingPair(*pair, &dispatcher);
    }
}

// ---------------------------------------------------------------- after the step

void BulletWorld::Impl::writeBack() {
    for (BodyProxy* bp : bodies) {
        if (!bp->inWorld || bp->kinematic || !bp->body->isActive()) continue;
        Rigidbody& rb = *bp->rb;
        Pose obj = objectFrame(toPose(bp->body->getWorldTransform()), rb.centerOfMassOffset);
        GameObject& g = rb.gameObject();
        g.transform.setPosition(obj.p);
        g.transform.setRotation(obj.r);
        bp->written = g.parent() ? poseOf(g) : obj;
        rb.velocity_ = toGl(bp->body->getLinearVelocity());
        rb.angularVelocity_ = toGl(bp->body->getAngularVelocity());
    }
    for (VehicleProxy* vp : vehicles) {
        RaycastVehicle& v = *vp->vehicle;
        if (!vp->bt || !vp->body || !vp->body->inWorld) continue;
        if (vp->inWorld) v.speedKmh_ = vp->bt->getCurrentSpeedKmHour();
        for (int i = 0; i < vp->bt->getNumWheels() && i < static_cast<int>(v.wheels.size()); ++i) {
            RaycastVehicle::Wheel& w = v.wheels[i];
            const btWheelInfo& wi = vp->bt->getWheelInfo(i);
            w.grounded = vp->inWorld && wi.m_raycastInfo.m_isInContact;
            w.suspensionLength = wi.m_raycastInfo.m_suspensionLength;
            w.spin = wi.m_rotation;
            vp->bt->updateWheelTransform(i, false);
            Pose p = toPose(vp->bt->getWheelTransformWS(i));
            w.position = p.p;
            w.rotation = p.r;
            if (w.visual) {
                w.visual->transform.setPosition(p.p);
                w.visual->transform.setRotation(p.r);
            }
        }
    }
    for (VolumeProxy* vp : nudged)
        if (vp && vp->inWorld && vp->moved) {
            vp->object->forceActivationState(ISLAND_SLEEPING);
            vp->moved = false;
        }
    nudged.clear();
}

// index is the compound child that a contact names, or -1 when it names none. A body with a single
// part gives that part either way; with several parts an unknown child gives null, and so does a
// part whose collider is gone. The caller drops such contacts.
Collider* BulletWorld::Impl::colliderOf(const btCollisionObject* o, int index) const {
    switch (o->getUserIndex()) {
        case kBodyKind: {
            auto* bp = static_cast<const BodyProxy*>(o->getUserPointer());
            if (index >= 0 && index < static_cast<int>(bp->parts.size())) return bp->parts[index];
            return bp->parts.size() == 1 ? bp->parts[0] : nullptr;
        }
        case kVolumeKind: return static_cast<const VolumeProxy*>(o->getUserPointer())->col;
        default: return nullptr;
    }
}

// Uses what attach() last decided instead of climbing the parents again, and answers for solids
// and triggers alike.
Rigidbody* BulletWorld::Impl::bodyOf(const Collider* c) const {
    auto* vp = static_cast<const VolumeProxy*>(c->proxy.get());
    if (!vp) return nullptr;
    return vp->owner ? vp->owner->rb : vp->attached;
}

namespace {

bool isDynamicBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyKind && !o->isStaticOrKinematicObject();
}

// Volumes count as standing still, and so do held bodies, for which velocityBefore is stored as
// zero.
glm::vec3 velocityOf(const btCollisionObject* o) {
    if (o->getUserIndex() != kBodyKind) return glm::vec3(0.0f);
    return static_cast<const BodyProxy*>(o->getUserPointer())->velocityBefore;
}

// The components that hear about a collider: those of its object and of its rigid body's object.
template <class Fn>
void forEachListener(Collider& c, Rigidbody* rb, Fn&& fn) {
    // The body's object is left out when it is the collider's own, so that its components are not
    // told twice.
    GameObject* targets[2] = {&c.gameObject(),
                              rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr};
    for (GameObject* g : targets) {
        if (!g) continue;
        const auto& comps = g->components();
        // Index loop: a callback may add components to this object.
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i].get();
            // Tested right before each call, because an earlier callback may have switched this
            // component or its object off.
            if (comp->awoken() && comp->isLive()) fn(*comp);
        }
    }
}

}  // namespace

// When true, the object stands for at most one collider and the child indices of its contacts need
// not be read.
bool BulletWorld::Impl::oneCollider(const btCollisionObject* o) const {
    return o->getUserIndex() != kBodyKind || static_cast<const BodyProxy*>(o->getUserPointer())->parts.size() <= 1;
}

// Turns Bullet's manifolds into two sorted lists of pairs, triggers and solids, and compares them
// with those of the last step to find what has begun or ended. Triggers report both enter and
// exit; solids report only the first contact.
void BulletWorld::Impl::collectAndDispatch() {
    std::vector<PairKey> nowTriggers;
    std::vector<Touch> nowTouches;
    auto consider = [&](const btPersistentManifold* m, int j, Collider* c0, Collider* c1, bool overlapping) {
        // A side without a known collider, such as one removed since its compound was built, gives
        // nothing to report.
        if (!c0 || !c1 || c0 == c1) return;
        PairKey key = keyOf(c0, c1);
        if (c0->isTrigger || c1->isTrigger) {
            Rigidbody* r0 = bodyOf(c0);
            if (r0 && r0 == bodyOf(c1)) return;  // a body's own trigger and its own solid
            // Enter on a real overlap; stay in while the contact lasts (no flicker at the edge).
            if (overlapping || std::binary_search(triggers.begin(), triggers.end(), key)) nowTriggers.push_back(key);
        } else if (isDynamicBody(m->getBody0()) || isDynamicBody(m->getBody1())) {
            // A solid pair needs a dynamic body on at least one side. Here any contact point
            // counts, even one not quite touching yet, unlike for triggers.
            nowTouches.push_back({key, m, j, key.a == c0});
        }
    };
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet can keep a manifold for as long as the bounds overlap, even when the shapes have
        // no contact.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (oneCollider(o0) && oneCollider(o1)) {
            // One collider on each side: the whole manifold is one pair.
            bool overlapping = false;
            // The distance is negative in depth and positive across a gap: a point at -0.01 is an
            // overlap, one at 0.005 is not.
            for (int j = 0; j < points && !overlapping; ++j) overlapping = m->getContactPoint(j).getDistance() <= 0.0f;
            consider(m, 0, colliderOf(o0, -1), colliderOf(o1, -1), overlapping);
            continue;
        }
        // With several colliders on a side, the points of one manifold can belong to different
        // pairs, so each is looked up by its child index. Repeated pairs are removed below.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            consider(m, j, colliderOf(o0, pt.m_index0), colliderOf(o1, pt.m_index1), pt.getDistance() <= 0.0f);
        }
    }
    auto ignoredKey = [this](const PairKey& k) { return !ignored.empty() && isIgnored(k); };
    std::sort(nowTriggers.begin(), nowTriggers.end());
    // unique() only removes neighbours, so the sort must come first; the binary searches and set
    // differences need that order as well.
    nowTriggers.erase(std::unique(nowTriggers.begin(), nowTriggers.end()), nowTriggers.end());
    nowTriggers.erase(std::remove_if(nowTriggers.begin(), nowTriggers.end(), ignoredKey), nowTriggers.end());
    auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
    std::sort(nowTouches.begin(), nowTouches.end(), byKey);
    nowTouches.erase(std::unique(nowTouches.begin(), nowTouches.end(),
                                 [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                     nowTouches.end());
    nowTouches.erase(
        std::remove_if(nowTouches.begin(), nowTouches.end(), [&](const Touch& t) { return ignoredKey(t.key); }),
        nowTouches.end());

    // With A and B overlapping after the last step and B and C now, A gets an exit, C an enter,
    // and B stays silent.
    std::vector<PairKey> exits, enters;
    std::set_difference(triggers.begin(), triggers.end(), nowTriggers.begin(), nowTriggers.end(),
                        std::back_inserter(exits));
    std::set_difference(nowTriggers.begin(), nowTriggers.end(), triggers.begin(), triggers.end(),
                        std::back_inserter(enters));
    // Copies of the contact's values, so that nothing has to be read from a manifold once
    // callbacks have begun to change things.
    struct Hit {
        PairKey key;
        glm::vec3 point, velocityA, velocityB;
    };
    std::vector<Hit> hits;
    for (const Touch& t : nowTouches) {
        // The pair already touched after the last step, so its enter has been reported.
        if (std::binary_search(touching.begin(), touching.end(), t.key)) continue;
        const btManifoldPoint& pt = t.manifold->getContactPoint(t.point);
        const btCollisionObject* oa = t.aIsBody0 ? t.manifold->getBody0() : t.manifold->getBody1();
        const btCollisionObject* ob = t.aIsBody0 ? t.manifold->getBody1() : t.manifold->getBody0();
        hits.push_back({t.key, toGl(pt.getPositionWorldOnA()), velocityOf(oa), velocityOf(ob)});
    }
    // Stored before the first callback, because a callback that calls ignoreCollision() edits
    // these lists, and a later store would undo that.
    triggers = std::move(nowTriggers);
    touching.clear();
    for (const Touch& t : nowTouches) touching.push_back(t.key);

    // Dispatch last: callbacks may show, hide, hold or ignore anything; colliders stay valid until
    // the end of the frame because destruction is deferred.
    for (const PairKey& k : exits) {
        forEachListener(*k.a, bodyOf(k.a), [&](Component& c) { c.onTriggerExit(*k.b); });
        forEachListener(*k.b, bodyOf(k.b), [&](Component& c) { c.onTriggerExit(*k.a); });
    }
    for (const PairKey& k : enters) {
        forEachListener(*k.a, bodyOf(k.a), [&](Component& c) { c.onTriggerEnter(*k.b); });
        forEachListener(*k.b, bodyOf(k.b), [&](Component& c) { c.onTriggerEnter(*k.a); });
    }
    for (const Hit& h : hits) {
        // The velocity is the other side's minus the listener's own. When A moves at (10, 0, 0)
        // into a resting B, A is told (-10, 0, 0) and B (10, 0, 0).
        Collision toA{h.key.b, &h.key.b->gameObject(), h.point, h.velocityB - h.velocityA};
        forEachListener(*h.key.a, bodyOf(h.key.a), [&](Component& c) { c.onCollisionEnter(toA); });
        Collision toB{h.key.a, &h.key.a->gameObject(), h.point, h.velocityA - h.velocityB};
        forEachListener(*h.key.b, bodyOf(h.key.b), [&](Component& c) { c.onCollisionEnter(toB); });
    }
}

// ---------------------------------------------------------------- forgetting

void BulletWorld::Impl::forget(BodyProxy& bp) {
    for (VehicleProxy* vp : vehicles)
        if (vp->body == &bp) {
            removeVehicle(*vp);
            vp->bt.reset();
            vp->raycaster.reset();
            vp->body = nullptr;
        }
    for (VolumeProxy* vp : volumes)
        if (vp && vp->owner == &bp) {
            vp->owner = nullptr;
            vp->inCompound = false;
            vp->group = 0;
            attachDirty = true;
        }
    removeBody(bp);
    if (!clearing) eraseOne(bodies, &bp);
    bp.world = nullptr;
}

void BulletWorld::Impl::forget(VolumeProxy& vp) {
    removeVolume(vp);
    if (vp.owner) {
        vp.owner->rebuild = true;
        std::replace(vp.owner->parts.begin(), vp.owner->parts.end(), vp.col, static_cast<Collider*>(nullptr));
    }
    vp.world = nullptr;
    structureChanged = true;
    if (clearing) return;
    auto has = [&](const PairKey& k) { return k.has(vp.col); };
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(), has), triggers.end());
    touching.erase(std::remove_if(touching.begin(), touching.end(), has), touching.end());
    ignored.erase(std::remove_if(ignored.begin(), ignored.end(), has), ignored.end());
    if (vp.queued) blank(dirty, &vp);
    if (vp.moved) blank(nudged, &vp);
    volumes[vp.slot] = nullptr;
    if (++holes > 64 && holes * 2 > volumes.size()) closeHoles();
}

void BulletWorld::Impl::forget(VehicleProxy& vp) {
    removeVehicle(vp);
    eraseOne(vehicles, &vp);
    vp.world = nullptr;
}

// ---------------------------------------------------------------- the world

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>()) {}

// Components may outlive the world. Their proxies are reset while impl_ still exists, because a
// proxy destroyed later would call forget() on freed memory.
BulletWorld::~BulletWorld() { clear(); }

void BulletWorld::step(Scene& scene, float dt) {
    Impl& w = *impl_;
    if (w.scene != &scene) {
        // The engine clears before it switches scenes; a world stepped on another scene without
        // that must not keep bodies of the old one. Ignores set up since the clear are kept.
        if (w.scene) clear();
        w.scene = &scene;
    }
    w.discover(scene);
    w.attach();
    w.syncVolumes();
    w.syncBodies();
    w.syncVehicles(dt);
    // Comes after the syncs, when the objects are in the world and can be found, and before the
    // simulation, so that new ignores hold for this very step.
    if (w.structureChanged) {
        w.applyIgnores();
        w.structureChanged = false;
    }
    // With zero substeps Bullet advances once by exactly dt and saves up no leftover time; keeping
    // the step fixed is the caller's part.
    w.world.stepSimulation(dt, 0, dt);
    w.writeBack();
    w.collectAndDispatch();
}

void BulletWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& w = *impl_;
    if (&a == &b) return;
    PairKey k = keyOf(&a, &b);
    auto it = std::find(w.ignored.begin(), w.ignored.end(), k);
    if (ignore && it == w.ignored.end()) {
        w.ignored.push_back(k);
        // Ignoring ends the pair's overlap without an exit, as if it had never been.
        w.triggers.erase(std::remove(w.triggers.begin(), w.triggers.end(), k), w.triggers.end());
        w.touching.erase(std::remove(w.touching.begin(), w.touching.end(), k), w.touching.end());
    } else if (!ignore && it != w.ignored.end()) {
        // The pair left both contact lists when it was ignored, so if the two still touch, the
        // next step reports a new enter.
        w.ignored.erase(it);
    }
    w.structureChanged = true;
}

void BulletWorld::clear() {
    Impl& w = *impl_;
    // Resetting a component's proxy takes it out of the world; copies, because that edits the lists.
    for (VehicleProxy* vp : std::vector<VehicleProxy*>(w.vehicles)) vp->vehicle->proxy.reset();
    // One by one, each removal would search the whole list: a big level's teardown was quadratic.
    w.clearing = true;
    for (VolumeProxy* vp : w.volumes)
        if (vp) vp->col->proxy.reset();
    w.volumes.clear();
    w.holes = 0;
    w.dirty.clear();
    w.nudged.clear();
    for (BodyProxy* bp : w.bodies) bp->rb->proxy.reset();
    w.bodies.clear();
    w.clearing = false;
    w.triggers.clear();
    w.touching.clear();
    w.ignored.clear();
    w.dispatcher.ignored.clear();
    w.scene = nullptr;
    w.lastSequence = 0;
    w.attachDirty = true;
    w.structureChanged = true;
}

BulletWorld::Counts BulletWorld::counts() const {
    const Impl& w = *impl_;
    Counts c;
    for (BodyProxy* bp : w.bodies) c.bodies += bp->inWorld ? 1 : 0;
    for (VolumeProxy* vp : w.volumes) c.volumes += vp && vp->inWorld ? 1 : 0;
    for (VehicleProxy* vp : w.vehicles) c.vehicles += vp->inWorld ? 1 : 0;
    c.broadphasePairs = const_cast<btDbvtBroadphase&>(w.broadphase).getOverlappingPairCache()->getNumOverlappingPairs();
    c.manifolds = const_cast<FilteringDispatcher&>(w.dispatcher).getNumManifolds();
    return c;
}

}  // namespace engine

#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition.get());
    m *= glm::mat4_cast(localRotation.get());
    return glm::scale(m, localScale.get());
}

namespace {
// One counter for the process: a stamp never repeats, even for a new object at an old address.
std::uint64_t g_stamp = 0;
// The read pass now open (0: none), and how deep they are nested.
std::uint64_t g_pass = 0, g_passes = 0;
int g_passDepth = 0;
std::uint64_t g_links = 1;
// The readers' change lists, one bit each.
constexpr int kReaders = 8;
Transform::Changes* g_readers[kReaders] = {};
std::uint8_t g_readerBits = 0;
}  // namespace

void Transform::linksChanged() { ++g_links; }
std::uint64_t Transform::linkGeneration() { return g_links; }

Transform::~Transform() {
    if (!queued_) return;
    for (int s = 0; s < kReaders; ++s)
        if (g_readers[s] && (queued_ & (1u << s))) {
            auto& l = g_readers[s]->list_;
            std::replace(l.begin(), l.end(), this, static_cast<Transform*>(nullptr));
        }
}

Transform::Changes::Changes() : slot_(-1) {
    for (int s = 0; s < kReaders && slot_ < 0; ++s)
        if (!g_readers[s]) slot_ = s;
    // More readers at once than there are bits is a programming error: fail loudly, not quietly stale.
    if (slot_ < 0) std::abort();
    g_readers[slot_] = this;
    g_readerBits |= bit();
}

Transform::Changes::~Changes() {
    for (Transform* t : list_)
        if (t) t->queued_ &= static_cast<std::uint8_t>(~bit());
    g_readers[slot_] = nullptr;
    g_readerBits &= static_cast<std::uint8_t>(~bit());
}

void Transform::Changes::watch(Transform& t) {
    // A bit left by an earlier reader in the same slot only queues a transform nobody asks about.
    t.watched_ |= bit();
    for (Transform* a = &t; a; a = const_cast<Transform*>(a->parentTransform())) {
        if (a->below_ & bit()) break;
        a->below_ |= bit();
    }
}

void detail::localWritten(Transform& t) { t.subtreeMoved(); }

void Transform::subtreeMoved() {
    std::uint8_t want = below_ & g_readerBits;
    if (!want) return;
    std::uint8_t add = watched_ & g_readerBits & static_cast<std::uint8_t>(~queued_);
    if (add) {
        queued_ |= add;
        for (int s = 0; s < kReaders; ++s)
            if (add & (1u << s)) g_readers[s]->list_.push_back(this);
    }
    for (GameObject* ch : owner_.children()) ch->transform.subtreeMoved();
}

void Transform::parentChanged() {
    // What this subtree's readers watch now lies below the new parent too.
    if (below_)
        for (Transform* a = const_cast<Transform*>(parentTransform()); a;
             a = const_cast<Transform*>(a->parentTransform())) {
            if ((a->below_ & below_) == below_) break;
            a->below_ |= below_;
        }
    subtreeMoved();
}

Transform::ReadPass::ReadPass() {
    if (g_passDepth++ == 0) g_pass = ++g_passes;
}

Transform::ReadPass::~ReadPass() {
    if (--g_passDepth == 0) g_pass = 0;
}

const Transform* Transform::parentTransform() const {
    const GameObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

const Transform::World& Transform::refresh() const {
    World& w = world_;
    if (g_pass != 0 && w.pass == g_pass) return w;
    w.pass = g_pass;
    // The parent remembered below is right for the generation it was found in.
    const Transform* pt = w.stamp != 0 && w.links == g_links ? w.parent : parentTransform();
    w.links = g_links;
    std::uint64_t ps = pt ? pt->refresh().stamp : 0;
    // Exact comparisons: any write, however small, is seen (a NaN simply never caches).
    if (w.stamp != 0 && w.parent == pt && w.parentStamp == ps && w.fromPosition == localPosition.get() &&
        w.fromRotation == localRotation.get() && w.fromScale == localScale.get())
        return w;
    // The same products in the same order as composing the chain afresh: bit for bit the same pose.
    w.matrix = pt ? pt->world_.matrix * localMatrix() : localMatrix();
    w.rotation = pt ? pt->world_.rotation * localRotation.get() : localRotation.get();
    w.fromPosition = localPosition;
    w.fromRotation = localRotation;
    w.fromScale = localScale;
    w.parent = pt;
    w.parentStamp = ps;
    w.stamp = ++g_stamp;
    return w;
}

glm::vec3 Transform::position() const {
    const Transform* pt = parentTransform();
    if (!pt) return localPosition;
    return glm::vec3(pt->worldMatrix() * glm::vec4(localPosition.get(), 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* pt = parentTransform();
    if (!pt) {
        localPosition = world;
        return;
    }
    localPosition = glm::vec3(glm::inverse(pt->worldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const {
    const Transform* pt = parentTransform();
    return pt ? pt->refresh().rotation * localRotation.get() : localRotation.get();
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* pt = parentTransform();
    localRotation = pt ? glm::inverse(pt->refresh().rotation) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(-1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::lookAt(const glm::vec3& worldPoint) {
    glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    if (std::abs(glm::dot(dir, glm::vec3(0, 1, 0))) > 0.9999f) return;
    // quatLookAt looks down -Z; we want +Z forward.
    setRotation(glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta) {
    glm::vec3 d = to - from;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return to;
    return from + d / dist * maxDelta;
}

}  // namespace engine

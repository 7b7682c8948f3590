/*
 * Chooses where a bus's door camera stands at a stop and which way it faces. aim() gathers the
 * scenery once, tries the spots in order for angle, clearance and two sight lines, and writes the
 * result as a pose local to the bus. Outside aim() the cached list is empty, so the two box tests
 * gather the scenery themselves.
 */
#include "game/passengers/DoorView.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// Slab test of a segment in the box's own frame.
bool segmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    // The part of the segment inside all slabs so far: x running 0 to 10 against a box from 4 to 6
    // leaves 0.4 to 0.6.
    float t0 = 0.0f, t1 = 1.0f;
    glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        // Parallel to this slab, where dividing would blow up: the segment is between the faces
        // all along or misses.
        if (std::abs(d[k]) < 1e-6f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// Scenery stands still: anything on a rigid body (buses, cars, people) moves out of the way.
std::vector<engine::BoxCollider*> DoorView::scenery() const {
    std::vector<engine::BoxCollider*> out;
    for (engine::BoxCollider* b : scene().all<engine::BoxCollider>())
        if (!b->isTrigger && !b->attachedRigidbody() && b->gameObject().isLive()) out.push_back(b);
    return out;
}

bool DoorView::clearLine(glm::vec3 from, glm::vec3 to) const {
    for (engine::BoxCollider* b : boxes_.empty() ? scenery() : boxes_) {
        // Moving the points into the box's frame lets a rotated box be tested as an axis-aligned
        // one.
        glm::mat4 toBox = glm::inverse(b->gameObject().transform.worldMatrix());
        glm::vec3 a = glm::vec3(toBox * glm::vec4(from, 1.0f)), c = glm::vec3(toBox * glm::vec4(to, 1.0f));
        if (segmentHitsBox(a, c, b->center.get() - b->size.get() / 2.0f, b->center.get() + b->size.get() / 2.0f))
            return false;
    }
    return true;
}

bool DoorView::roomy(glm::vec3 eye) const {
    for (engine::BoxCollider* b : boxes_.empty() ? scenery() : boxes_) {
        glm::vec3 p = glm::vec3(glm::inverse(b->gameObject().transform.worldMatrix()) * glm::vec4(eye, 1.0f));
        // Sideways only: the kerb and the road are boxes too, and the camera stands over them.
        glm::vec3 reach = b->size.get() / 2.0f + glm::vec3(kClearance, 0.0f, kClearance);
        if (glm::all(glm::lessThan(glm::abs(p - b->center.get()), reach))) return false;
    }
    return true;
}

void DoorView::aim(glm::vec3 passenger) {
    if (!door || spots.empty()) return;
    GameObject* bus = gameObject().parent();
    if (!bus) return;
    boxes_ = scenery();
    const glm::vec3 up{0.0f, kEyeHeight, 0.0f};
    glm::vec3 doorAt = door->transform.position() + up, walkerAt = passenger + up;
    const glm::mat4 onBus = bus->transform.worldMatrix();
    glm::vec3 chosen = spots.front();
    for (glm::vec3 s : spots) {
        glm::vec3 eye = glm::vec3(onBus * glm::vec4(s, 1.0f));
        // A larger cosine means a smaller angle: a dot product of 0.8, about 37 degrees, passes
        // the 44 degree limit of about 0.72.
        bool fits =
            glm::dot(glm::normalize(doorAt - eye), glm::normalize(walkerAt - eye)) > std::cos(glm::radians(kSpread));
        if (fits && roomy(eye) && clearLine(eye, doorAt) && clearLine(eye, walkerAt)) {
            chosen = s;
            break;
        }
    }
    // Dropped so that no collider pointer is kept between stops.
    boxes_.clear();
    glm::vec3 eye = glm::vec3(onBus * glm::vec4(chosen, 1.0f));
    gameObject().transform.localPosition = chosen;
    glm::vec3 look = (doorAt + walkerAt) / 2.0f - eye;
    glm::quat world = glm::quatLookAt(-glm::normalize(look), glm::vec3(0, 1, 0));  // cameras look along +z
    // Undoes the bus's rotation, since the world rotation has to be stored relative to the parent.
    gameObject().transform.localRotation = glm::inverse(bus->transform.rotation()) * world;
}

}  // namespace game

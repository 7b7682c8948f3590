/*
 * Turns scenery into oriented boxes once, then tests a moving sphere against them to find how much
 * of a line of sight is free. `gather` fills the cache and notes the scene's component generation;
 * the member `sweep` compares that number first, gathers again if it differs, and keeps the
 * smallest share over the boxes. Before any `gather` the list is empty, so a sweep reads as clear.
 */
#include "game/vehicle/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace game {

CameraClearance::Box CameraClearance::boxOf(const engine::Transform& t, const glm::vec3& center,
                                            const glm::vec3& size) {
    const glm::mat4& m = t.worldMatrix();
    Box b;
    b.centre = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(m[i]);
        float scale = glm::length(axis);
        // A zero-scaled axis would divide by zero here, so it becomes a zero vector.
        b.axes[i] = scale > 0.0f ? axis / scale : glm::vec3(0.0f);
        b.half[i] = std::abs(size[i]) * 0.5f * scale;
    }
    b.reach = glm::length(b.half);
    return b;
}

void CameraClearance::gather(const engine::Scene& scene) {
    boxes_.clear();
    for (engine::BoxCollider* c : scene.all<engine::BoxCollider>()) {
        if (c->isTrigger || c->attachedRigidbody()) continue;
        boxes_.push_back(boxOf(c->gameObject().transform, c->center, c->size));
        boxes_.back().source = c;
    }
    for (ViewBlocker* v : scene.all<ViewBlocker>()) {
        boxes_.push_back(boxOf(v->gameObject().transform, v->center, v->size));
        boxes_.back().source = v;
    }
    scene_ = &scene;
    generation_ = scene.componentGeneration();
}

// Clips the segment against three slabs, keeping the overlap of their entry and exit shares. With
// half 1, radius 0.5, p = -10 and v = 20, one slab gives 0.425 to 0.575.
float CameraClearance::sweep(const Box& box, const glm::vec3& from, const glm::vec3& to, float radius) {
    constexpr float kMiss = 2.0f;
    const glm::vec3 d = to - from;
    const glm::vec3 rel = from - box.centre;
    float tmin = 0.0f, tmax = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        // Slabs of the box grown by the radius: a little generous at the corners, never short.
        const float h = box.half[i] + radius;
        const float p = glm::dot(rel, box.axes[i]), v = glm::dot(d, box.axes[i]);
        if (std::abs(p) > h) inside = false;
        // Travel parallel to a slab never crosses its faces: starting outside it is a miss, and
        // starting within it sets no limit.
        if (std::abs(v) < 1e-6f) {
            if (std::abs(p) > h) return kMiss;
            continue;
        }
        float t1 = (-h - p) / v, t2 = (h - p) / v;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return kMiss;
    }
    return inside ? kMiss : tmin;
}

float CameraClearance::sweep(const glm::vec3& from, const glm::vec3& to, float radius) {
    // A destroyed component would leave its pointer behind: gather again after any change.
    if (scene_ && scene_->componentGeneration() != generation_) gather(*scene_);
    const glm::vec3 mid = (from + to) * 0.5f;
    const float halfLength = glm::length(to - from) * 0.5f;
    float clear = 1.0f;
    for (const Box& b : boxes_) {
        // Cheap rejection by bounding spheres: the box's and the segment's, plus the radius.
        if (glm::length(b.centre - mid) > b.reach + halfLength + radius) continue;
        if (b.source && (!b.source->enabled || !b.source->gameObject().isLive())) continue;
        clear = std::min(clear, sweep(b, from, to, radius));
    }
    return clear;
}

}  // namespace game

/*
 * Backs the renderer's data types: mesh ids and bounds, camera matrices, the choice of active
 * camera, and the packing of a pattern and joint direction into a vertex's uv. patternOf and
 * alongOf read back what patternedUv packs, so all three depend on the same layout and step count.
 */
#include "engine/render/Render.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

namespace engine {

std::uint64_t Mesh::nextId() {
    static std::uint64_t n = 0;
    return ++n;
}

void Mesh::computeBounds() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

namespace {
// Joints look the same either way along a surface, so half a turn is enough.
constexpr int kAlongSteps = 64;
constexpr float kHalfTurn = 3.14159265f;
}  // namespace

glm::vec2 patternedUv(glm::vec2 texel, Pattern pattern, glm::vec2 along) {
    texel = glm::fract(texel);
    float a = glm::length(along) > 1e-6f ? std::atan2(along.x, along.y) : 0.0f;
    if (a < 0) a += kHalfTurn;
    // Rounding can reach 64, a full half turn, which the remainder folds back to step 0, the same
    // line. An along of (1, 0) is a quarter turn, so its step is 32.
    int step = int(std::lround(a / kHalfTurn * kAlongSteps)) % kAlongSteps;
    return texel + glm::vec2(float(int(pattern)), float(step));
}

Pattern patternOf(glm::vec2 uv) {
    // Whole parts outside 1 to 6 read as None, so the cast cannot yield a value the enum lacks.
    int p = int(std::floor(uv.x));
    return p > 0 && p < kPatternCount ? Pattern(p) : Pattern::None;
}

glm::vec2 alongOf(glm::vec2 uv) {
    float a = std::floor(uv.y) * (kHalfTurn / kAlongSteps);
    return {std::sin(a), std::cos(a)};
}

glm::mat4 Camera::view() const {
    const Transform& t = gameObject().transform;
    glm::vec3 eye = t.position();
    // Right-handed, like physics: an object's own right (-X) shows on the right of the screen.
    return glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

Camera* activeCamera(Scene& scene) {
    Camera* best = nullptr;
    for (Camera* cam : scene.all<Camera>())
        if (cam->isLive() && (!best || cam->depth > best->depth)) best = cam;
    return best;
}

void NullRenderer::render(Scene& scene, UISystem&) {
    lastCamera = activeCamera(scene);
    ++frames;
}

}  // namespace engine

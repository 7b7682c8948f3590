/*
 * Hands out ids, measures meshes, turns a camera's transform into matrices and picks the camera to
 * draw from.
 */
#include "engine/render/Render.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

namespace engine {

// Meshes and textures draw from this one counter. It starts at 1, so 0 is never handed out.
std::uint64_t Mesh::nextId() {
    static std::uint64_t n = 0;
    return ++n;
}

// An empty mesh keeps the bounds it had. Culling reads these bounds, so run this again after
// moving vertices.
void Mesh::computeBounds() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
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

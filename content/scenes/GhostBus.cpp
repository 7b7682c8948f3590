#include "content/scenes/GhostBus.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace content {

namespace {
void bakeInto(engine::Mesh& out, const engine::GameObject& g, const glm::mat4& toRoot, const engine::GameObject* skip,
              bool isRoot) {
    // Parts hidden at rest (brake halos, the confetti) are no part of the shape; the root itself
    // may be waiting for the loader to show it.
    if (&g == skip || (!isRoot && !g.activeSelf())) return;
    const auto* mr = g.getComponent<engine::MeshRenderer>();
    if (mr && mr->mesh && mr->enabled) {
        glm::mat4 m = toRoot * g.transform.worldMatrix();
        glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const engine::Vertex& v : mr->mesh->vertices) {
            glm::vec3 normal = n * v.normal;
            float len = glm::length(normal);
            out.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), len > 0 ? normal / len : normal, v.uv});
        }
        for (std::uint32_t i : mr->mesh->indices) out.indices.push_back(base + i);
    }
    for (const engine::GameObject* c : g.children()) bakeInto(out, *c, toRoot, skip, false);
}
}  // namespace

std::shared_ptr<engine::Mesh> bakeModel(const engine::GameObject& root, const engine::GameObject* skip) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "GhostModel";
    bakeInto(*mesh, root, glm::inverse(root.transform.worldMatrix()), skip, true);
    mesh->computeBounds();
    return mesh;
}

}  // namespace content

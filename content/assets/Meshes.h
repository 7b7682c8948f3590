// Procedural meshes: every shape the game draws is made here, in code.
#pragma once
#include <memory>

#include "engine/render/Render.h"

namespace content {

// Centred on the origin unless said otherwise; UVs span 0..1 per face unless `uvScale` is given.
std::shared_ptr<engine::Mesh> box(glm::vec3 size, glm::vec2 uvScale = {1, 1});
std::shared_ptr<engine::Mesh> plane(glm::vec2 size, glm::vec2 uvScale = {1, 1});  // XZ, facing +Y
// XY, facing +Z, one-sided: the face of a wall's window or sign. v runs down from the top edge,
// as a painted texture's rows do, so lettering reads upright.
std::shared_ptr<engine::Mesh> panel(glm::vec2 size, glm::vec2 uvScale = {1, 1});
std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments = 20);  // along Y
std::shared_ptr<engine::Mesh> sphere(float radius, int rings = 10, int segments = 16);
std::shared_ptr<engine::Mesh> capsule(float radius, float height, int segments = 16);           // along Y
std::shared_ptr<engine::Mesh> ring(float inner, float outer, float height, int segments = 32);  // flat, XZ
std::shared_ptr<engine::Mesh> arrow(float length, float width);                                 // flat, points +Z
// A gable: a triangular prism standing on y = 0, its ridge along X at the top, over the middle of Z.
std::shared_ptr<engine::Mesh> wedge(glm::vec3 size);

std::shared_ptr<engine::Material> material(glm::vec4 color, std::shared_ptr<engine::Texture> tex = nullptr);
std::shared_ptr<engine::Material> unlit(glm::vec4 color);

}  // namespace content

// The ghost's body: the chosen bus's drawn model baked into one mesh, so the ghost costs one draw
// and, having no collider, passes through everything.
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Render.h"

namespace content {

// Every shown mesh under `root` (none under `skip`), in `root`'s own space.
std::shared_ptr<engine::Mesh> bakeModel(const engine::GameObject& root, const engine::GameObject* skip = nullptr);

}  // namespace content

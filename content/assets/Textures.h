// Procedural textures: every surface pattern the game draws is made here, in code.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Render.h"

namespace content {

// All tile seamlessly. Roads and kerbs run along v (the texture's rows); u goes across.
std::shared_ptr<engine::Texture> asphalt();      // two lanes: solid edge lines, dashed centre line
std::shared_ptr<engine::Texture> asphaltPlain(); // no markings (junctions, car parks)
std::shared_ptr<engine::Texture> kerb();         // red and white blocks along v
std::shared_ptr<engine::Texture> grass();
std::shared_ptr<engine::Texture> water();        // scroll its offset for a current
std::shared_ptr<engine::Texture> pavement();     // paving slabs

// Bus side paint: u runs the length of the bus, v from the roof (0) down to the sills (1).
// Schemes 0..kLiveryCount-1; anything else gives scheme 0.
inline constexpr int kLiveryCount = 4;
std::shared_ptr<engine::Texture> busLivery(int scheme);

// Vertical sky gradient, zenith at the top row; for backdrops and menus.
std::shared_ptr<engine::Texture> skyGradient(glm::vec3 zenith, glm::vec3 horizon);

}  // namespace content

// Textures the world builder paints in code: asphalt with lane marks, paving, grass, snow, water, rails.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Render.h"

namespace content::world {

// One lane-mark period along the road, in metres: a 6 m dash and a 6 m gap.
inline constexpr float kMarkPeriod = 12.0f;

// u runs across the road (kerb to kerb), v along it; one texture height is kMarkPeriod metres.
std::shared_ptr<engine::Texture> roadTexture();
// Plain asphalt grain, for junctions and bends where lane marks would cross.
std::shared_ptr<engine::Texture> asphaltTexture();
std::shared_ptr<engine::Texture> groundTexture(bool snow);
std::shared_ptr<engine::Texture> waterTexture();
// Ballast with sleepers across v; one texture height is one metre of track.
std::shared_ptr<engine::Texture> trackTexture();
// Red and white bands along u, for barriers.
std::shared_ptr<engine::Texture> stripeTexture();

// Deterministic value noise in [0, 1) from integer coordinates and a seed.
float hashNoise(int x, int y, std::uint32_t seed);
std::shared_ptr<engine::Texture> paint(const char* name, int w, int h,
                                       const std::function<glm::vec3(int x, int y)>& pixel);

}  // namespace content::world

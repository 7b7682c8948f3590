// Procedural textures: every surface pattern the game draws is made here, in code.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Render.h"

namespace content {

// The one painter: every texture the game shows is made through it. `f` gets the pixel centre
// as u, v in 0..1 and the pixel as x, y (row 0 at the top), and returns its colour.
using Painter = std::function<glm::vec4(float u, float v, int x, int y)>;
std::shared_ptr<engine::Texture> paint(const char* name, int w, int h, const Painter& f);
// Painted once per process under `key`; every caller gets its own copy (own id), so one that
// recolours its texture changes nobody else's.
std::shared_ptr<engine::Texture> painted(const std::string& key, int w, int h, const Painter& f);
// Rounds 0..255 to a byte, half away from zero as std::lround does, without its library call.
inline std::uint8_t roundToByte(float x) {
    if (!(x > 0.0f)) return 0;  // NaN too
    if (x >= 255.0f) return 255;
    float r = std::floor(x);  // x - r is exact: no float step can round it across the half
    return static_cast<std::uint8_t>(x - r >= 0.5f ? r + 1.0f : r);
}
// Rounds a 0..1 channel to a byte, clamped.
inline std::uint8_t channelByte(float c) { return roundToByte(c > 0.0f ? std::min(c, 1.0f) * 255.0f : 0.0f); }
// A white square whose alpha is the share of `inside(u, v)` over -1..1, 4x4 supersampled.
// A template so the sixteen tests per pixel are inlined rather than called through a pointer.
template <class Inside>
std::shared_ptr<engine::Texture> paintMask(const char* name, int size, const Inside& inside) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = size;
    t->height = size;
    t->repeat = false;
    // Painted when first drawn: a headless run, or a screen that never shows the icon, pays nothing.
    t->paintLater = [size, inside](engine::Texture& tex) {
        tex.rgba.resize(std::size_t(size) * size * 4);
        std::uint8_t alpha[17];
        for (int h = 0; h <= 16; ++h) alpha[h] = channelByte(h / 16.0f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        float u = ((x + (sx + 0.5f) / 4) / size) * 2 - 1;
                        float v = ((y + (sy + 0.5f) / 4) / size) * 2 - 1;
                        hits += inside(u, v) ? 1 : 0;
                    }
                std::uint8_t* p = &tex.rgba[(std::size_t(y) * size + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha[hits];
            }
    };
    return t;
}
// An opaque painter from a colour per pixel.
Painter byPixel(std::function<glm::vec3(int x, int y)> pixel);
// Deterministic value noise in [0, 1) from integer coordinates and a seed.
float hashNoise(int x, int y, std::uint32_t seed);

// All tile seamlessly. Roads and kerbs run along v (the texture's rows); u goes across.
std::shared_ptr<engine::Texture> asphalt();       // two lanes: solid edge lines, dashed centre line
std::shared_ptr<engine::Texture> asphaltPlain();  // no markings (junctions, car parks)
std::shared_ptr<engine::Texture> kerb();          // red and white blocks along v
std::shared_ptr<engine::Texture> grass();
std::shared_ptr<engine::Texture> water();     // scroll its offset for a current
std::shared_ptr<engine::Texture> pavement();  // paving slabs

// Bus side paint: u runs the length of the bus, v from the roof (0) down to the sills (1).
// Schemes 0..kLiveryCount-1; anything else gives scheme 0.
inline constexpr int kLiveryCount = 4;
std::shared_ptr<engine::Texture> busLivery(int scheme);

// Vertical sky gradient, zenith at the top row; for backdrops and menus.
std::shared_ptr<engine::Texture> skyGradient(glm::vec3 zenith, glm::vec3 horizon);

// ---- the towns' surfaces

// One lane-mark period along the road, in metres: a 6 m dash and a 6 m gap.
inline constexpr float kMarkPeriod = 12.0f;
// u runs across the road (kerb to kerb), v along it; one texture height is kMarkPeriod metres.
std::shared_ptr<engine::Texture> roadTexture();
// Plain asphalt grain, for junctions and bends where lane marks would cross.
std::shared_ptr<engine::Texture> asphaltTexture();
std::shared_ptr<engine::Texture> groundTexture(bool winter);  // the harbour's paler grass
std::shared_ptr<engine::Texture> waterTexture();
// Paving slabs around white, to be tinted; one texture is two metres square.
std::shared_ptr<engine::Texture> slabTexture();
// Ballast with sleepers across v; one texture height is one metre of track.
std::shared_ptr<engine::Texture> trackTexture();
// Red and white bands along u, for barriers.
std::shared_ptr<engine::Texture> stripeTexture();
// Grey slats across v with a shadow line under each, for roller doors.
std::shared_ptr<engine::Texture> shutterTexture();

}  // namespace content

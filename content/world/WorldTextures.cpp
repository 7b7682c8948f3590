/*
 * Computes small RGBA images in code, one colour function per texture. Each function below hands
 * its size and per-pixel colour rule to paint, which runs the rule for every pixel and returns a
 * new texture. The grain comes from a fixed integer hash with constant seeds, so repeated calls
 * give the same pixels.
 */
#include "content/world/WorldTextures.h"

#include <algorithm>
#include <cmath>

namespace content::world {

// The unsigned arithmetic wraps, so negative coordinates work too. Only the low 24 bits are kept:
// a float holds them exactly, and dividing by 2^24 stays below 1.
float hashNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

std::shared_ptr<engine::Texture> paint(const char* name, int w, int h, const std::function<glm::vec3(int, int)>& pixel) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping comes first because converting an out-of-range float to a byte is
            // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 stays 255.
            glm::vec3 c = glm::clamp(pixel(x, y), 0.0f, 1.0f);
            std::uint8_t* p = &t->rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(c.r * 255.0f + 0.5f);
            p[1] = std::uint8_t(c.g * 255.0f + 0.5f);
            p[2] = std::uint8_t(c.b * 255.0f + 0.5f);
            p[3] = 255;
        }
    return t;
}

namespace {
glm::vec3 asphalt(int x, int y) {
    // Fine grain per pixel plus coarser 4 by 4 pixel blocks. The weights sum to 1, keeping the
    // grey between 0.20 and 0.27.
    float n = 0.7f * hashNoise(x, y, 11) + 0.3f * hashNoise(x / 4, y / 4, 12);
    return glm::vec3(0.20f + 0.07f * n);
}
}  // namespace

std::shared_ptr<engine::Texture> roadTexture() {
    const int w = 64, h = 256;
    return paint("road", w, h, [](int x, int y) {
        float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        // At 64 pixels wide, the edge lines cover columns 2 to 3 and 60 to 61.
        bool edge = (u > 0.035f && u < 0.06f) || (u > 0.94f && u < 0.965f);
        // Two columns, 31 and 32, over rows 0 to 127: half the height, so the 6 m dash of a 12 m
        // period.
        bool centre = std::abs(u - 0.5f) < 0.016f && v < 0.5f;
        return edge || centre ? glm::vec3(0.92f) : asphalt(x, y);
    });
}

std::shared_ptr<engine::Texture> asphaltTexture() { return paint("asphalt", 64, 64, asphalt); }

std::shared_ptr<engine::Texture> groundTexture(bool snow) {
    return paint(snow ? "snow" : "grass", 64, 64, [snow](int x, int y) {
        float n = 0.6f * hashNoise(x, y, 21) + 0.4f * hashNoise(x / 8, y / 8, 22);
        return snow ? glm::vec3(0.86f, 0.89f, 0.94f) + glm::vec3(0.08f) * n
                    : glm::vec3(0.30f, 0.50f, 0.24f) + glm::vec3(0.08f, 0.12f, 0.05f) * n;
    });
}

std::shared_ptr<engine::Texture> waterTexture() {
    return paint("water", 64, 64, [](int x, int y) {
        // Crests lie about 16 pixels apart (2 pi / 0.39), and the inner sine bends them along y.
        float wave = 0.5f + 0.5f * std::sin((x + 3.0f * std::sin(y * 0.4f)) * 0.39f);
        float n = hashNoise(x, y, 31);
        return glm::vec3(0.12f, 0.32f, 0.50f) + glm::vec3(0.10f, 0.12f, 0.14f) * (0.7f * wave + 0.3f * n);
    });
}

std::shared_ptr<engine::Texture> trackTexture() {
    const int w = 32, h = 32;
    return paint("track", w, h, [](int x, int y) {
        // Rows 0 to 5 and 16 to 21 are wood, giving two sleepers per metre of track.
        bool sleeper = y % 16 < 6 && x > 3 && x < w - 4;
        float n = hashNoise(x, y, 41);
        return sleeper ? glm::vec3(0.33f, 0.24f, 0.16f) + glm::vec3(0.05f) * n : glm::vec3(0.42f, 0.40f, 0.37f) * (0.8f + 0.4f * n);
    });
}

std::shared_ptr<engine::Texture> stripeTexture() {
    return paint("stripes", 64, 8, [](int x, int) {
        // Eight bands, red first and white last, so the alternation continues where the texture
        // repeats.
        return (x / 8) % 2 ? glm::vec3(0.95f) : glm::vec3(0.85f, 0.1f, 0.1f);
    });
}

}  // namespace content::world

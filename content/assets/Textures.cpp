/*
 * Computes the game's surface images pixel by pixel from noise and simple shapes. A painter gets
 * the pixel centre as u,v and the pixel as x,y; paint runs it at once, while painted only stores
 * it in paintLater and shares the result through a cache by key. The first group of surfaces draws
 * in u,v with tiling fbm noise and soft bands; the towns' group draws in whole pixels through
 * byPixel and town, with hashNoise. The sky is the exception that is painted immediately and not
 * cached.
 */
#include "content/assets/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace content {

using engine::Texture;

namespace {

// Lattice value noise that wraps every `period` cells, so textures tile without seams.
float hash(int x, int y, int seed) {
    // Unsigned arithmetic lets the products overflow by wrapping, which signed ints may not do.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float valueNoise(float x, float y, int period, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // C++ keeps the sign in %, so the period is added and the remainder taken again: with period
    // 4, -1 becomes 3 and 4 becomes 0. The last cell therefore blends into the first.
    auto w = [period](int v) { return ((v % period) + period) % period; };
    float a = hash(w(xi), w(yi), seed), b = hash(w(xi + 1), w(yi), seed);
    float c = hash(w(xi), w(yi + 1), seed), d = hash(w(xi + 1), w(yi + 1), seed);
    // Smoothed weights flatten the slope at each lattice point, which hides the grid's creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Fractal noise over u,v in 0..1, tiling; 0..1 out.
float fbm(float u, float v, int basePeriod, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        // The scale and the wrapping period double together, so each octave tiles by itself and so
        // does the sum. Each has its own seed, or the octaves would repeat one pattern at
        // different sizes.
        sum += amp * valueNoise(u * period, v * period, period, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the weights used keeps the range at 0..1 for any octave count from 1 up: four
    // octaves add up to 0.9375 before this.
    return sum / norm;
}

// Soft-edged band: 1 inside [a,b], fading over `soft` on each side.
float band(float x, float a, float b, float soft) {
    return glm::smoothstep(a - soft, a, x) * (1.0f - glm::smoothstep(b, b + soft, x));
}

glm::vec3 asphaltBase(float u, float v) {
    float grain = fbm(u, v, 16, 4, 7);
    // At 256 pixels across, u * 512 lands on 2x + 1, so each pixel gets its own draw and about 7
    // in 100 turn into a light speck.
    float speck = hash(int(u * 512), int(v * 512), 3) > 0.93f ? 0.05f : 0.0f;
    float wear = fbm(u, v, 4, 2, 11);
    float g = 0.20f + 0.07f * grain + speck - 0.03f * wear;
    return {g, g, g * 1.04f};
}

}  // namespace

std::shared_ptr<Texture> paint(const char* name, int w, int h, const Painter& f) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres keeps u and v strictly inside 0..1: in a 4-pixel row they
            // are 0.125, 0.375, 0.625 and 0.875.
            glm::vec4 c = f((x + 0.5f) / w, (y + 0.5f) / h, x, y);
            std::uint8_t* p = &t->rgba[(std::size_t(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = channelByte(c[k]);
        }
    return t;
}

// The key alone identifies the image in the cache; size and painter are not compared. Two
// different images under one key would both show whichever was painted first, so anything that
// changes the pixels must also change the key.
std::shared_ptr<Texture> painted(const std::string& key, int w, int h, const Painter& f) {
    // Painted on first need, once per process: a run without a window paints none of them.
    auto t = std::make_shared<Texture>();
    t->name = key;
    t->width = w;
    t->height = h;
    // key and f are captured by value because the callback runs after this call has returned.
    t->paintLater = [key, f](Texture& tex) {
        static std::map<std::string, std::shared_ptr<const Texture>> done;
        auto& first = done[key];
        if (!first) first = paint(key.c_str(), tex.width, tex.height, f);
        // Each texture receives its own copy of the pixels, so changing one leaves the cached
        // image and the others alone.
        tex.rgba = first->rgba;
    };
    return t;
}

Painter byPixel(std::function<glm::vec3(int x, int y)> pixel) {
    return [pixel = std::move(pixel)](float, float, int x, int y) { return glm::vec4(pixel(x, y), 1.0f); };
}

float hashNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1; dividing all 32 bits could round
    // up to 1.
    return float(h & 0xFFFFFF) / float(0x1000000);
}

std::shared_ptr<Texture> asphalt() {
    return painted("asphalt", 256, 256, [](float u, float v, int, int) {
        glm::vec3 c = asphaltBase(u, v);
        float paintWear = 0.85f + 0.15f * fbm(u, v, 32, 2, 5);
        // The two edge lines mirror each other about u = 0.5.
        float edge = band(u, 0.045f, 0.075f, 0.006f) + band(u, 0.925f, 0.955f, 0.006f);
        // The dash fills the first half of v and leaves the rest bare, so repeating the texture
        // along the road gives an even dashed line.
        float dash = band(u, 0.49f, 0.51f, 0.006f) * band(v, 0.0f, 0.5f, 0.01f);
        // Capped at 1 before the wear is applied, so wear still thins the paint if lines overlap.
        float paint = std::min(1.0f, edge + dash) * paintWear;
        c = glm::mix(c, glm::vec3(0.92f, 0.92f, 0.88f), paint);
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> asphaltPlain() {
    return painted("asphaltPlain", 256, 256,
                   [](float u, float v, int, int) { return glm::vec4(asphaltBase(u, v), 1.0f); });
}

std::shared_ptr<Texture> kerb() {
    return painted("kerb", 64, 256, [](float u, float v, int, int) {
        // Four red and white pairs along v make eight blocks, each 32 of the 256 rows.
        bool red = std::fmod(v * 4.0f, 1.0f) < 0.5f;
        glm::vec3 base = red ? glm::vec3(0.78f, 0.12f, 0.10f) : glm::vec3(0.92f, 0.92f, 0.90f);
        float grit = 0.9f + 0.1f * fbm(u, v, 8, 3, 21);
        // A darker joint between blocks.
        float joint = 1.0f - 0.35f * (1.0f - band(std::fmod(v * 4.0f, 0.5f), 0.01f, 0.49f, 0.005f));
        return glm::vec4(base * grit * joint, 1.0f);
    });
}

std::shared_ptr<Texture> grass() {
    return painted("grass", 256, 256, [](float u, float v, int x, int y) {
        float patches = fbm(u, v, 4, 3, 41);
        float detail = fbm(u, v, 32, 3, 43);
        float blade = hash(x, y, 45);
        glm::vec3 dry(0.50f, 0.55f, 0.25f), lush(0.24f, 0.46f, 0.17f);
        glm::vec3 c = glm::mix(lush, dry, glm::smoothstep(0.45f, 0.75f, patches));
        c *= 0.82f + 0.22f * detail + 0.08f * (blade - 0.5f);
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> water() {
    return painted("water", 256, 256, [](float u, float v, int, int) {
        // One noise shifts the lookup of another by up to 0.3 in u, which bends the blotches into
        // currents. The shift tiles too, so the result still has no seam.
        float n = fbm(u + 0.3f * fbm(u, v, 4, 2, 61), v, 4, 4, 63);
        float ripple = glm::smoothstep(0.62f, 0.72f, fbm(u, v, 8, 3, 67));
        glm::vec3 deep(0.06f, 0.24f, 0.38f), shallow(0.16f, 0.42f, 0.55f);
        glm::vec3 c = glm::mix(deep, shallow, n) + glm::vec3(0.25f, 0.3f, 0.3f) * ripple;
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> pavement() {
    return painted("pavement", 256, 256, [](float u, float v, int, int) {
        float su = std::fmod(u * 4.0f, 1.0f),
              sv = std::fmod(v * 4.0f + (std::fmod(u * 4.0f, 2.0f) < 1 ? 0 : 0.5f), 1.0f);
        float joint = std::min({su, 1 - su, sv, 1 - sv});
        // The tone changes every half slab in v, which lines up with the slab edges in shifted and
        // unshifted columns alike.
        float g = 0.62f + 0.08f * fbm(u, v, 16, 3, 81) - 0.04f * hash(int(u * 4), int(v * 4 * 2), 83);
        // A slab is 64 pixels wide, so 0.02 darkens one pixel on each side and a joint is two
        // pixels across.
        g *= joint < 0.02f ? 0.7f : 1.0f;
        return glm::vec4(g, g * 0.98f, g * 0.94f, 1.0f);
    });
}

std::shared_ptr<Texture> busLivery(int scheme) {
    struct Paint {
        glm::vec3 body, stripe, skirt;
    };
    static const Paint kPaints[kLiveryCount] = {
        {{0.96f, 0.74f, 0.10f}, {0.10f, 0.22f, 0.55f}, {0.12f, 0.12f, 0.14f}},  // sunflower and navy
        {{0.82f, 0.12f, 0.12f}, {0.97f, 0.97f, 0.95f}, {0.25f, 0.06f, 0.06f}},  // red with white band
        {{0.15f, 0.52f, 0.30f}, {0.93f, 0.88f, 0.70f}, {0.08f, 0.22f, 0.12f}},  // green and cream
        {{0.95f, 0.96f, 0.97f}, {0.10f, 0.50f, 0.85f}, {0.30f, 0.32f, 0.36f}},  // white and sky blue
    };
    // An unknown scheme falls back to the first before the key is built, so the key always matches
    // the colours painted under it.
    if (scheme < 0 || scheme >= kLiveryCount) scheme = 0;
    const Paint p = kPaints[scheme];
    return painted("busLivery" + std::to_string(scheme), 512, 128, [p](float u, float v, int, int) {
        glm::vec3 c = p.body;
        // Window band with pillars, then a swoosh stripe rising toward the front, then the skirt.
        float window = band(v, 0.10f, 0.42f, 0.01f) * (1.0f - band(std::fmod(u * 8.0f, 1.0f), 0.0f, 0.06f, 0.01f));
        // Subtracting 0.18 * u slants the band: it covers v 0.50 to 0.60 at u = 0 and 0.68 to 0.78
        // at u = 1. With their soft edges the window ends at 0.43, the stripe spans 0.49 to 0.79
        // and the skirt starts at 0.86, so the order of mixing matters only if these numbers move.
        float swoosh = band(v - 0.18f * u, 0.50f, 0.60f, 0.01f);
        float skirt = glm::smoothstep(0.86f, 0.87f, v);
        c = glm::mix(c, p.stripe, swoosh);
        c = glm::mix(c, p.skirt, skirt);
        glm::vec3 glass = glm::mix(glm::vec3(0.10f, 0.14f, 0.20f), glm::vec3(0.35f, 0.45f, 0.55f), (1.0f - v) * 0.6f);
        c = glm::mix(c, glass, window);
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> skyGradient(glm::vec3 zenith, glm::vec3 horizon) {
    // Painted directly because the colours are arguments: under one cached key, later skies would
    // show the first one's colours. The power holds the zenith colour longer, with only a third of
    // the horizon mixed in at v = 0.5.
    auto t = paint("sky", 4, 128, [zenith, horizon](float, float v, int, int) {
        return glm::vec4(glm::mix(zenith, horizon, std::pow(v, 1.6f)), 1.0f);
    });
    // Repeating would let filtering at the border mix the zenith with the horizon.
    t->repeat = false;
    return t;
}

// ---- the towns' surfaces

namespace {
// Painted once per process under `key` (the names repeat the older surfaces' ones).
std::shared_ptr<Texture> town(const char* name, const char* key, int w, int h, const Painter& f) {
    auto t = painted(key, w, h, f);
    // Only the label changes here. paintLater has already captured the key, so the town's
    // "asphalt" does not pick up the pixels cached by asphalt().
    t->name = name;
    return t;
}

glm::vec3 roadGrain(int x, int y) {
    // Mostly per-pixel grain, with 4 by 4 blocks adding coarser patches; the grey runs from 0.20
    // to 0.27.
    float n = 0.7f * hashNoise(x, y, 11) + 0.3f * hashNoise(x / 4, y / 4, 12);
    return glm::vec3(0.20f + 0.07f * n);
}
}  // namespace

std::shared_ptr<engine::Texture> roadTexture() {
    const int w = 64, h = 256;
    return town("road", "town road", w, h, byPixel([](int x, int y) {
                    float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
                    // At 64 pixels wide, these limits take in pixels 2 and 3 on one side and 60
                    // and 61 on the other; the centre line is pixels 31 and 32.
                    bool edge = (u > 0.035f && u < 0.06f) || (u > 0.94f && u < 0.965f);
                    bool centre = std::abs(u - 0.5f) < 0.016f && v < 0.5f;
                    return edge || centre ? glm::vec3(0.92f) : roadGrain(x, y);
                }));
}

std::shared_ptr<engine::Texture> asphaltTexture() {
    return town("asphalt", "town asphalt", 64, 64, byPixel(roadGrain));
}

std::shared_ptr<engine::Texture> groundTexture(bool winter) {
    // Dry even in winter: snow lies on it only when the weather brings some.
    return town(winter ? "winter grass" : "grass", winter ? "town winter grass" : "town grass", 64, 64,
                byPixel([winter](int x, int y) {
                    float n = 0.6f * hashNoise(x, y, 21) + 0.4f * hashNoise(x / 8, y / 8, 22);
                    return winter ? glm::vec3(0.40f, 0.42f, 0.30f) + glm::vec3(0.10f, 0.09f, 0.05f) * n
                                  : glm::vec3(0.30f, 0.50f, 0.24f) + glm::vec3(0.08f, 0.12f, 0.05f) * n;
                }));
}

std::shared_ptr<engine::Texture> slabTexture() {
    // Four rows of half-metre slabs, every other row set half a slab along; around 1, so the
    // town's own pavement colour shows through.
    return town("slabs", "town slabs", 64, 64, byPixel([](int x, int y) {
                    // Adding 8 pixels on odd rows shifts the joints: they fall at x = 0, 16, 32
                    // and 48 in row 0, and at 8, 24, 40 and 56 in row 1.
                    int row = y / 16, col = (x + (row % 2) * 8) / 16;
                    int sx = (x + (row % 2) * 8) % 16, sy = y % 16;
                    bool joint = sx == 0 || sy == 0;
                    float slab = 0.96f + 0.06f * hashNoise(col, row, 41);
                    float grain = 0.05f * hashNoise(x, y, 42);
                    return glm::vec3(joint ? 0.72f : slab + grain);
                }));
}

std::shared_ptr<engine::Texture> waterTexture() {
    return town("water", "town water", 64, 64, byPixel([](int x, int y) {
                    // Over 64 pixels 0.39 gives 24.96 radians, close to four full turns (25.13),
                    // so the wave nearly meets itself at the edge. A new texture width needs a new
                    // factor.
                    float wave = 0.5f + 0.5f * std::sin((x + 3.0f * std::sin(y * 0.4f)) * 0.39f);
                    float n = hashNoise(x, y, 31);
                    return glm::vec3(0.12f, 0.32f, 0.50f) + glm::vec3(0.10f, 0.12f, 0.14f) * (0.7f * wave + 0.3f * n);
                }));
}

std::shared_ptr<engine::Texture> trackTexture() {
    const int w = 32, h = 32;
    return town("track", "town track", w, h, byPixel([](int x, int y) {
                    // Two sleepers per tile, each 6 rows deep and reaching from x = 4 to 27, with
                    // ballast around them.
                    bool sleeper = y % 16 < 6 && x > 3 && x < w - 4;
                    float n = hashNoise(x, y, 41);
                    return sleeper ? glm::vec3(0.33f, 0.24f, 0.16f) + glm::vec3(0.05f) * n
                                   : glm::vec3(0.42f, 0.40f, 0.37f) * (0.8f + 0.4f * n);
                }));
}

std::shared_ptr<engine::Texture> stripeTexture() {
    // Eight stripes of 8 pixels, starting with red; the even count keeps the colours alternating
    // where the texture repeats.
    return town("stripes", "town stripes", 64, 8,
                byPixel([](int x, int) { return (x / 8) % 2 ? glm::vec3(0.95f) : glm::vec3(0.85f, 0.1f, 0.1f); }));
}

std::shared_ptr<engine::Texture> shutterTexture() {
    return town("shutter", "town shutter", 8, 32, byPixel([](int, int y) {
                    int k = y % 8;
                    // Each 8-row slat has a bright top row and a dark bottom one, and fades from
                    // 0.61 to 0.56 between them.
                    return glm::vec3(k == 7 ? 0.35f : k == 0 ? 0.78f : 0.62f - 0.01f * float(k));
                }));
}

}  // namespace content

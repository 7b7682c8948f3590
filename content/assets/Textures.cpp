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
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float valueNoise(float x, float y, int period, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto w = [period](int v) { return ((v % period) + period) % period; };
    float a = hash(w(xi), w(yi), seed), b = hash(w(xi + 1), w(yi), seed);
    float c = hash(w(xi), w(yi + 1), seed), d = hash(w(xi + 1), w(yi + 1), seed);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Fractal noise over u,v in 0..1, tiling; 0..1 out.
float fbm(float u, float v, int basePeriod, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(u * period, v * period, period, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

std::shared_ptr<Texture> paint(const char* name, int w, int h, const std::function<glm::vec4(float u, float v, int x, int y)>& f) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec4 c = glm::clamp(f((x + 0.5f) / w, (y + 0.5f) / h, x, y), 0.0f, 1.0f);
            std::uint8_t* p = &t->rgba[(std::size_t(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    return t;
}

// Each pattern is painted once per process; every caller gets its own copy (own id), so one
// that recolours its texture changes nobody else's.
std::shared_ptr<Texture> make(const std::string& key, int w, int h, const std::function<glm::vec4(float u, float v, int x, int y)>& f) {
    static std::map<std::string, std::shared_ptr<const Texture>> painted;
    auto& done = painted[key];
    if (!done) done = paint(key.c_str(), w, h, f);
    auto t = std::make_shared<Texture>(*done);
    t->id = engine::Mesh::nextId();
    return t;
}

// Soft-edged band: 1 inside [a,b], fading over `soft` on each side.
float band(float x, float a, float b, float soft) {
    return glm::smoothstep(a - soft, a, x) * (1.0f - glm::smoothstep(b, b + soft, x));
}

glm::vec3 asphaltBase(float u, float v) {
    float grain = fbm(u, v, 16, 4, 7);
    float speck = hash(int(u * 512), int(v * 512), 3) > 0.93f ? 0.05f : 0.0f;
    float wear = fbm(u, v, 4, 2, 11);
    float g = 0.20f + 0.07f * grain + speck - 0.03f * wear;
    return {g, g, g * 1.04f};
}

}  // namespace

std::shared_ptr<Texture> asphalt() {
    return make("asphalt", 256, 256, [](float u, float v, int, int) {
        glm::vec3 c = asphaltBase(u, v);
        float paintWear = 0.85f + 0.15f * fbm(u, v, 32, 2, 5);
        float edge = band(u, 0.045f, 0.075f, 0.006f) + band(u, 0.925f, 0.955f, 0.006f);
        float dash = band(u, 0.49f, 0.51f, 0.006f) * band(v, 0.0f, 0.5f, 0.01f);
        float paint = std::min(1.0f, edge + dash) * paintWear;
        c = glm::mix(c, glm::vec3(0.92f, 0.92f, 0.88f), paint);
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> asphaltPlain() {
    return make("asphaltPlain", 256, 256, [](float u, float v, int, int) { return glm::vec4(asphaltBase(u, v), 1.0f); });
}

std::shared_ptr<Texture> kerb() {
    return make("kerb", 64, 256, [](float u, float v, int, int) {
        bool red = std::fmod(v * 4.0f, 1.0f) < 0.5f;
        glm::vec3 base = red ? glm::vec3(0.78f, 0.12f, 0.10f) : glm::vec3(0.92f, 0.92f, 0.90f);
        float grit = 0.9f + 0.1f * fbm(u, v, 8, 3, 21);
        // A darker joint between blocks.
        float joint = 1.0f - 0.35f * (1.0f - band(std::fmod(v * 4.0f, 0.5f), 0.01f, 0.49f, 0.005f));
        return glm::vec4(base * grit * joint, 1.0f);
    });
}

std::shared_ptr<Texture> grass() {
    return make("grass", 256, 256, [](float u, float v, int x, int y) {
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
    return make("water", 256, 256, [](float u, float v, int, int) {
        float n = fbm(u + 0.3f * fbm(u, v, 4, 2, 61), v, 4, 4, 63);
        float ripple = glm::smoothstep(0.62f, 0.72f, fbm(u, v, 8, 3, 67));
        glm::vec3 deep(0.06f, 0.24f, 0.38f), shallow(0.16f, 0.42f, 0.55f);
        glm::vec3 c = glm::mix(deep, shallow, n) + glm::vec3(0.25f, 0.3f, 0.3f) * ripple;
        return glm::vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> pavement() {
    return make("pavement", 256, 256, [](float u, float v, int, int) {
        float su = std::fmod(u * 4.0f, 1.0f), sv = std::fmod(v * 4.0f + (std::fmod(u * 4.0f, 2.0f) < 1 ? 0 : 0.5f), 1.0f);
        float joint = std::min({su, 1 - su, sv, 1 - sv});
        float g = 0.62f + 0.08f * fbm(u, v, 16, 3, 81) - 0.04f * hash(int(u * 4), int(v * 4 * 2), 83);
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
    if (scheme < 0 || scheme >= kLiveryCount) scheme = 0;
    const Paint p = kPaints[scheme];
    return make("busLivery" + std::to_string(scheme), 512, 128, [p](float u, float v, int, int) {
        glm::vec3 c = p.body;
        // Window band with pillars, then a swoosh stripe rising toward the front, then the skirt.
        float window = band(v, 0.10f, 0.42f, 0.01f) * (1.0f - band(std::fmod(u * 8.0f, 1.0f), 0.0f, 0.06f, 0.01f));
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
    auto t = paint("sky", 4, 128, [zenith, horizon](float, float v, int, int) {
        return glm::vec4(glm::mix(zenith, horizon, std::pow(v, 1.6f)), 1.0f);
    });
    t->repeat = false;
    return t;
}

}  // namespace content

// Draws the game's icon (a bus on a rounded tile) as PNGs at the sizes a desktop asks for.
// Usage: qv_make_icon OUTDIR SIZE... writes OUTDIR/SIZExSIZE/apps/quorvant.png for each size;
// qv_make_icon --web OUTDIR SIZE... writes OUTDIR/icon-SIZE.png and, for a phone's home screen
// that crops icons to its own shape, OUTDIR/icon-SIZE-maskable.png.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded box centred at (cx, cy), half sizes (hx, hy), corner radius r.
float roundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

constexpr Rgba kSky{0.20f, 0.45f, 0.80f, 1};
constexpr Rgba kRoad{0.22f, 0.24f, 0.28f, 1};
constexpr float kRoadTop = 0.78f;

// The picture on a unit square, y down; later layers cover earlier ones.
Rgba shade(float x, float y) {
    struct Layer {
        float d;
        Rgba c;
    };
    const std::array<Layer, 9> layers{{
        {roundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.16f), kSky},                       // sky tile
        {roundedBox(x, y, 0.5f, kRoadTop + 0.12f, 0.50f, 0.12f, 0.0f), kRoad},           // road, cut by the tile
        {roundedBox(x, y, 0.5f, 0.55f, 0.40f, 0.20f, 0.07f), {0.98f, 0.74f, 0.12f, 1}},  // body
        {roundedBox(x, y, 0.5f, 0.67f, 0.40f, 0.03f, 0.0f), {0.85f, 0.30f, 0.15f, 1}},   // stripe
        {roundedBox(x, y, 0.22f, 0.47f, 0.07f, 0.07f, 0.02f), {0.75f, 0.90f, 1.0f, 1}},  // windows
        {roundedBox(x, y, 0.42f, 0.47f, 0.07f, 0.07f, 0.02f), {0.75f, 0.90f, 1.0f, 1}},
        {roundedBox(x, y, 0.62f, 0.47f, 0.07f, 0.07f, 0.02f), {0.75f, 0.90f, 1.0f, 1}},
        {roundedBox(x, y, 0.80f, 0.50f, 0.05f, 0.10f, 0.02f), {0.75f, 0.90f, 1.0f, 1}},  // door
        {std::min(circle(x, y, 0.28f, 0.76f, 0.08f), circle(x, y, 0.72f, 0.76f, 0.08f)), {0.10f, 0.10f, 0.12f, 1}},
    }};
    Rgba out{0, 0, 0, 0};
    for (const Layer& l : layers) {
        if (l.d > 0) continue;
        out = l.c;
    }
    // Nothing outside the tile, so the corners stay transparent.
    if (layers[0].d > 0) out.a = 0;
    return out;
}

// A maskable icon is cropped to any shape inside its middle 80 % circle: the tile shrinks to
// fit there, and the sky and the road carry on to the square's edges.
Rgba shadeMaskable(float x, float y) {
    constexpr float kShrink = 0.72f;
    float ty = 0.5f + (y - 0.5f) / kShrink;
    Rgba c = shade(0.5f + (x - 0.5f) / kShrink, ty);
    return c.a > 0 ? c : ty >= kRoadTop ? kRoad : kSky;
}

std::vector<unsigned char> render(int size, Rgba (*shader)(float, float)) {
    constexpr int kSamples = 4;  // per axis, so small sizes keep smooth edges
    std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sj = 0; sj < kSamples; ++sj)
                for (int si = 0; si < kSamples; ++si) {
                    Rgba c = shader(
                        (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSamples) / static_cast<float>(size),
                        (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSamples) /
                            static_cast<float>(size));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            auto* p = &px[(static_cast<std::size_t>(j) * size + i) * 4];
            auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSamples * kSamples));
        }
    return px;
}

bool write(const std::filesystem::path& file, int size, Rgba (*shader)(float, float)) {
    std::filesystem::create_directories(file.parent_path());
    auto px = render(size, shader);
    if (stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) return true;
    std::fprintf(stderr, "qv_make_icon: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool web = argc > 1 && std::string(argv[1]) == "--web";
    int first = web ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: qv_make_icon [--web] OUTDIR SIZE...\n");
        return 2;
    }
    std::filesystem::path out = argv[first];
    for (int k = first + 1; k < argc; ++k) {
        int size = std::atoi(argv[k]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "qv_make_icon: bad size '%s'\n", argv[k]);
            return 2;
        }
        std::string n = std::to_string(size);
        bool ok = web ? write(out / ("icon-" + n + ".png"), size, shade) &&
                            write(out / ("icon-" + n + "-maskable.png"), size, shadeMaskable)
                      : write(out / (n + "x" + n) / "apps" / "quorvant.png", size, shade);
        if (!ok) return 1;
    }
    return 0;
}

/*
 * Draws the icons as yes-or-no tests on a point (u, v), with u running right and v down, and
 * places them on buttons. Each icon function hands its test to paintMask on its first call and
 * keeps the texture in a static, so later calls return the same one. The shapes are unions and
 * cut-outs of boxes, rings and thick strokes. The widget helpers below add the mask as a child
 * picture, tinted by the ink they are given.
 */
#include "content/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/assets/Textures.h"
#include "engine/core/GameObject.h"

namespace content::ui {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSize = 96;  // sharp up to about 100 px on screen, the largest a HUD button gets

float len(float u, float v) { return std::sqrt(u * u + v * v); }

// Distance from (u, v) to the segment a-b: strokes are segments within a half-width.
float toSegment(float u, float v, glm::vec2 a, glm::vec2 b) {
    // The clamp holds the nearest point between the two ends, which gives strokes round caps. The
    // ends must differ, or the division is by zero.
    glm::vec2 p{u, v}, ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Edges count as inside. The smaller corner comes first, so y0 is the top.
bool box(float u, float v, float x0, float y0, float x1, float y1) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; }

bool speaker(float u, float v) {
    bool magnet = box(u, v, -0.85f, -0.25f, -0.5f, 0.25f);
    // The cone's half-height starts at 0.25, flush with the magnet, and opens to 0.8 at u = 0.
    bool cone = u >= -0.5f && u <= 0.0f && std::fabs(v) < 0.25f + (u + 0.5f) * 1.1f;
    return magnet || cone;
}

}  // namespace

namespace icons {

Tex pause() {
    static auto t = paintMask("icon-pause", kSize, [](float u, float v) {
        // Folding u with fabs draws both bars at once, each from 0.17 to 0.47 out from the middle.
        return std::fabs(v) < 0.62f && std::fabs(std::fabs(u) - 0.32f) < 0.15f;
    });
    return t;
}

Tex camera() {
    static auto t = paintMask("icon-camera", kSize, [](float u, float v) {
        bool body = box(u, v, -0.85f, -0.4f, 0.85f, 0.62f) || box(u, v, -0.32f, -0.62f, 0.32f, -0.4f);
        float r = len(u, v - 0.1f);
        // Only the ring is cut out, so the lens inside 0.24 stays solid.
        bool lensRing = r > 0.24f && r < 0.38f;
        return body && !lensRing;
    });
    return t;
}

Tex share() {
    static auto t = paintMask("icon-share", kSize, [](float u, float v) {
        const glm::vec2 hub{-0.5f, 0}, up{0.5f, -0.55f}, down{0.5f, 0.55f};
        bool dot =
            len(u - hub.x, v - hub.y) < 0.24f || len(u - up.x, v - up.y) < 0.24f || len(u - down.x, v - down.y) < 0.24f;
        // The strokes run from centre to centre, so they always meet the dots.
        return dot || toSegment(u, v, hub, up) < 0.08f || toSegment(u, v, hub, down) < 0.08f;
    });
    return t;
}

Tex steeringWheel() {
    static auto t = paintMask("icon-wheel", kSize, [](float u, float v) {
        float r = len(u, v);
        bool rim = r > 0.68f && r < 0.9f;
        bool hub = r < 0.22f;
        // Three spokes: the level one crosses both sides, the upright one exists only below the
        // hub. They reach 0.75, past the rim's inner edge at 0.68, so no gap shows.
        bool spokes = r < 0.75f && ((std::fabs(v) < 0.09f) || (v > 0 && std::fabs(u) < 0.09f));
        return rim || hub || spokes;
    });
    return t;
}

Tex soundOn() {
    static auto t = paintMask("icon-sound-on", kSize, [](float u, float v) {
        float r = len(u + 0.1f, v);
        // Keeps the arcs within 0.85 radians, about 49 degrees, above and below the level line.
        bool facing = u > 0.05f && std::fabs(std::atan2(v, u + 0.1f)) < 0.85f;
        bool waves = facing && ((r > 0.38f && r < 0.5f) || (r > 0.66f && r < 0.78f));
        return speaker(u, v) || waves;
    });
    return t;
}

Tex soundOff() {
    static auto t = paintMask("icon-sound-off", kSize, [](float u, float v) {
        const glm::vec2 c{0.52f, 0};
        // The strokes start at u = 0.24 less their half-width 0.08, so the cross stays 0.16 clear
        // of the cone's end at u = 0.
        bool cross = toSegment(u, v, c + glm::vec2(-0.28f), c + glm::vec2(0.28f)) < 0.08f ||
                     toSegment(u, v, c + glm::vec2(-0.28f, 0.28f), c + glm::vec2(0.28f, -0.28f)) < 0.08f;
        return speaker(u, v) || cross;
    });
    return t;
}

Tex lock() {
    static auto t = paintMask("icon-lock", kSize, [](float u, float v) {
        bool body = std::fabs(u) < 0.62f && v > -0.05f && v < 0.85f;
        // Centres the shackle on the body's top edge, so its half ring ends exactly where the body
        // begins.
        float ry = v + 0.05f;
        float r = len(u, ry);
        bool shackle = ry < 0 && r > 0.3f && r < 0.48f;
        bool keyhole = std::fabs(u) < 0.09f && v > 0.25f && v < 0.6f;
        return (body && !keyhole) || shackle;
    });
    return t;
}

Tex coin() {
    static auto t = paintMask("icon-coin", kSize, [](float u, float v) {
        float r = len(u, v);
        bool groove = r > 0.64f && r < 0.74f;
        // A raised bar across the face, as stamped coins have, so it reads as a coin and not a dot.
        bool mark = std::fabs(u) < 0.12f && std::fabs(v) < 0.38f;
        // The groove and the bar are holes in the mask: whatever lies behind the icon shows
        // through them.
        return r < 0.95f && !groove && !mark;
    });
    return t;
}

Tex star() {
    // Five points with straight edges: a ten-corner polygon, alternating outer and inner tips.
    static const auto corners = [] {
        std::array<glm::vec2, 10> c;
        for (int i = 0; i < 10; ++i) {
            // Starts at the top, as v runs down, and turns 36 degrees per corner.
            float a = -kPi / 2 + float(i) * kPi / 5;
            float r = i % 2 == 0 ? 0.96f : 0.4f;
            // The shift of 0.06 evens the star's height: its tips then span about -0.90 to 0.84
            // instead of -0.96 to 0.78.
            c[i] = {r * std::cos(a), r * std::sin(a) + 0.06f};
        }
        return c;
    }();
    static auto t = paintMask("icon-star", kSize, [](float u, float v) {
        const auto& corner = corners;
        bool in = false;
        // j trails i by one and starts at 9, so the last corner joins the first.
        for (int i = 0, j = 9; i < 10; j = i++) {
            glm::vec2 p = corner[i], q = corner[j];
            // Even-odd rule: each edge crossed to the right of the point flips the answer. The
            // first half is false for level edges, so the division after it never meets a zero
            // height.
            if ((p.y > v) != (q.y > v) && u < (q.x - p.x) * (v - p.y) / (q.y - p.y) + p.x) in = !in;
        }
        return in;
    });
    return t;
}

Tex busFront() {
    static auto t = paintMask("icon-bus-front", kSize, [](float u, float v) {
        // A rounded body with its windscreen cut out, two lamps and the wheels under it.
        float cu = std::max(std::fabs(u) - 0.58f, 0.0f), cv = std::max(std::fabs(v + 0.08f) - 0.62f, 0.0f);
        // Distance beyond an inner box, under 0.14, rounds the corners. The body spans 0.72 to
        // either side and -0.84 to 0.68 in height, just short of the mirrors and wheels at 0.76.
        bool body = len(cu, cv) < 0.14f;
        bool screen = box(u, v, -0.54f, -0.58f, 0.54f, 0.02f);
        bool lamp = len(std::fabs(u) - 0.42f, v - 0.36f) < 0.1f;
        bool wheel = box(u, v, -0.62f, 0.76f, -0.34f, 0.95f) || box(u, v, 0.34f, 0.76f, 0.62f, 0.95f);
        bool mirror = box(u, v, -0.9f, -0.5f, -0.76f, -0.2f) || box(u, v, 0.76f, -0.5f, 0.9f, -0.2f);
        return (body && !screen && !lamp) || wheel || mirror;
    });
    return t;
}

Tex check() {
    static auto t = paintMask("icon-check", kSize, [](float u, float v) {
        // Both strokes share the point (-0.2, 0.5), where their round caps close the corner.
        return toSegment(u, v, {-0.65f, 0.0f}, {-0.2f, 0.5f}) < 0.15f ||
               toSegment(u, v, {-0.2f, 0.5f}, {0.7f, -0.55f}) < 0.15f;
    });
    return t;
}

Tex arrowRight() {
    static auto t = paintMask("icon-arrow-right", kSize, [](float u, float v) {
        // The head narrows from a half-height of 0.76 at u = 0 to nothing at the tip, u = 0.8.
        bool head = u >= 0.0f && u <= 0.8f && std::fabs(v) < (0.8f - u) * 0.95f;
        bool shaft = box(u, v, -0.75f, -0.22f, 0.0f, 0.22f);
        return head || shaft;
    });
    return t;
}

Tex arrowLeft() {
    static auto t = paintMask("icon-arrow-left", kSize, [](float u, float v) {
        // The mirror of arrowRight: keep the two in step.
        bool head = u <= 0.0f && u >= -0.8f && std::fabs(v) < (0.8f + u) * 0.95f;
        bool shaft = box(u, v, 0.0f, -0.22f, 0.75f, 0.22f);
        return head || shaft;
    });
    return t;
}

Tex tilt() {
    static auto t = paintMask("icon-tilt", kSize, [](float u, float v) {
        // Turns the sample point into the phone's own axes, so plain upright boxes can describe
        // it. The 0.45 radians lean it about 26 degrees to the right.
        float c = std::cos(0.45f), sn = std::sin(0.45f);
        float x = c * u + sn * v, y = -sn * u + c * v;
        bool outer = std::fabs(x) < 0.42f && std::fabs(y) < 0.8f;
        bool screen = std::fabs(x) < 0.3f && y > -0.6f && y < 0.5f;
        return outer && !screen;
    });
    return t;
}

Tex buttons() {
    static auto t = paintMask("icon-buttons", kSize, [](float u, float v) {
        // Each triangle points outwards, from a half-height of 0.64 at its inner edge to nothing
        // at 0.95.
        bool left = u >= -0.95f && u <= -0.15f && std::fabs(v) < (u + 0.95f) * 0.8f;
        bool right = u >= 0.15f && u <= 0.95f && std::fabs(v) < (0.95f - u) * 0.8f;
        return left || right;
    });
    return t;
}

}  // namespace icons

GameObject& icon(Scene& s, GameObject* parent, const std::string& name, const icons::Tex& tex, Place p, glm::vec4 ink) {
    return picture(s, parent, name, p, {.color = ink, .texture = tex});
}

GameObject& iconButton(Scene& s, GameObject* parent, const std::string& name, const icons::Tex& tex, Place p,
                       const Style& st, std::function<void()> onClick) {
    GameObject& b = button(s, parent, name, "", p, st, std::move(onClick));
    // Taken from the shorter side, so the icon stays square on a wide button: 100x64 gives about
    // 37.
    float side = std::min(p.size.x, p.size.y) * 0.58f;
    icon(s, &b, name + "Icon", tex, {at::center, {0, 0}, {side, side}}, inkOn(st.color));
    return b;
}

void leadIcon(Scene& s, GameObject& button, const icons::Tex& tex, glm::vec4 ink) {
    auto* rt = button.getComponent<engine::RectTransform>();
    float h = rt->rect().h;
    // The cap of 40 takes hold from a height of about 71.
    float side = std::min(h * 0.56f, 40.0f);
    float room = side + 10.0f;
    if (!button.children().empty())
        if (auto* cap = button.children()[0]->getComponent<engine::RectTransform>()) {
            // On a 60-unit button the icon is 33.6 and the room 43.6: the caption moves 21.8 right
            // and narrows by 43.6, so a centred one keeps its right edge.
            cap->offset.x += room * 0.5f;
            cap->size.x -= room;
        }
    icon(s, &button, button.name + "Icon", tex, {at::left, {12, 0}, {side, side}}, ink);
}

}  // namespace content::ui

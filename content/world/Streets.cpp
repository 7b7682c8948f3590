// Along every road, from the level's seed: buildings in two rows, trees, lamps and benches.
#include <cmath>

#include "content/assets/Meshes.h"
#include "content/world/BuildContext.h"

namespace content::world {

namespace {

// A few kinds, so a street is not planted with one tree: round, tall and narrow, or bushy.
void tree(BuildContext& ctx, GameObject* group, glm::vec2 at) {
    if (!ctx.clear(at, 1.2f, kPavementWidth + 0.3f)) return;
    ctx.occupied.push_back({at, 1.5f});
    float h = ctx.rng.range(3.0f, 5.5f);
    GameObject& g = ctx.node("Tree", group, ground(at));
    ctx.draw(ctx.node("Trunk", &g, {0, h / 2, 0}), cylinder(0.18f, h, 8), ctx.mat.trunk, true);
    ctx.solid(g, {0.4f, h, 0.4f});
    MaterialPtr crown = ctx.mat.crowns[std::size_t(ctx.rng.pick(int(ctx.mat.crowns.size())))];
    if (ctx.look.snow) {
        // Pines: stacked, narrowing tiers. Snow settles on their tops only when it falls: a cap
        // of its own would stand grey in clear weather.
        for (int k = 0; k < 3; ++k) {
            float r = 1.6f - k * 0.45f;
            ctx.draw(ctx.node("Tier", &g, {0, h * 0.55f + k * 1.0f, 0}), cylinder(r, 0.9f, 10), crown, true);
        }
        return;
    }
    float r = ctx.rng.range(1.3f, 2.0f);
    int kind = ctx.deco.pick(4);
    if (kind == 1) {
        GameObject& top = ctx.node("Crown", &g, {0, h + 1.6f, 0});
        top.transform.localScale = {0.55f, 1.6f, 0.55f};
        ctx.draw(top, sphere(r, 8, 12), crown, true);
    } else if (kind == 2) {
        for (int k = 0; k < 3; ++k) {
            float a = glm::radians(120.0f * float(k) + ctx.deco.range(0, 60));
            glm::vec3 off{std::cos(a) * r * 0.5f, h + 0.5f + 0.3f * float(k), std::sin(a) * r * 0.5f};
            ctx.draw(ctx.node("Crown", &g, off), sphere(r * 0.75f, 6, 10), crown, true);
        }
    } else if (kind == 3) {
        // A spruce among the broadleaves.
        for (int k = 0; k < 3; ++k)
            ctx.draw(ctx.node("Tier", &g, {0, h * 0.45f + float(k) * 1.1f, 0}),
                     cylinder(r * (1.0f - 0.3f * float(k)), 1.0f, 10), ctx.mat.crowns.back(), true);
    } else {
        ctx.draw(ctx.node("Crown", &g, {0, h + 0.8f, 0}), sphere(r, 8, 12), crown, true);
    }
}

// Just off the back of the pavement, facing the road.
void bench(BuildContext& ctx, GameObject* group, glm::vec2 at, glm::vec2 facing) {
    if (!ctx.clear(at, 1.0f, kPavementWidth + 0.1f)) return;
    ctx.occupied.push_back({at, 1.2f});
    GameObject& g = ctx.node("Bench", group, ground(at), headingOf(facing));
    ctx.solid(g, {1.8f, 0.9f, 0.6f});
    ctx.draw(ctx.node("Seat", &g, {0, 0.42f, 0}), content::box({1.7f, 0.07f, 0.45f}), ctx.mat.trunk, true);
    ctx.draw(ctx.node("Backrest", &g, {0, 0.72f, -0.22f}), content::box({1.7f, 0.3f, 0.06f}), ctx.mat.trunk, true);
    for (float x : {-0.7f, 0.7f})
        ctx.draw(ctx.node("BenchLeg", &g, {x, 0, 0}), footBox({0.07f, 0.42f, 0.4f}), ctx.mat.metal, true);
}

void lamp(BuildContext& ctx, GameObject* group, glm::vec2 base, glm::vec2 out, float width) {
    glm::vec2 at = base + out * (width / 2 + 0.5f);
    // Stay off other roads and out of the stop bays.
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (segmentDistance(at, pts[i], pts[i + 1]) < r.width / 2 + 0.2f) return;
    }
    if (!ctx.clearOfBuildings(at, 0.3f)) return;
    for (auto& [a, b] : ctx.tracks)
        if (segmentDistance(at, a, b) < 4.0f) return;
    // A long bus swings its nose over the corner pavements: keep them free of posts.
    for (auto& [c, r] : ctx.patches)
        if (glm::length(at - c) < r + kCornerClearance) return;
    GameObject& g = ctx.node("Lamp", group, ground(at), headingOf(-out));
    ctx.draw(ctx.node("Pole", &g, {0, 2.6f, 0}), cylinder(0.08f, 5.2f, 8), ctx.mat.post, true);
    ctx.solid(g, {0.2f, 5.2f, 0.2f});
    ctx.draw(ctx.node("Arm", &g, {0, 5.15f, 0.6f}), content::box({0.12f, 0.1f, 1.3f}), ctx.mat.post, true);
    ctx.draw(ctx.node("LampHood", &g, {0, 5.12f, 1.2f}), content::box({0.45f, 0.1f, 0.62f}), ctx.mat.post, true);
    // The glowing part alone carries the lamp's own material, so evening light can find it.
    GameObject& head = ctx.node("Lantern", &g, {0, 5.0f, 1.2f});
    ctx.draw(head, content::box({0.35f, 0.14f, 0.5f}), ctx.mat.lantern, true);
    // Hung low and out over the lane, so its pool falls on the road rather than the kerb.
    auto& pool = ctx.node("LampLight", &head, {0, -1.2f, 1.6f}).addComponent<engine::PointLight>();
    pool.range = 13.0f;
    pool.intensity = 5.0f;
}

}  // namespace

void dressStreets(BuildContext& ctx) {
    GameObject* group = &ctx.scene.create("Scenery", ctx.statics);
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec2 a = pts[i], d = glm::normalize(pts[i + 1] - a);
            float len = glm::length(pts[i + 1] - a);
            // Each stretch between bends is a street of its own look, never the last one's.
            std::size_t n = ctx.mat.styles.size(), last = std::size_t(ctx.style - ctx.mat.styles.data());
            std::size_t next = ctx.style ? (last + 1 + std::size_t(ctx.deco.pick(int(n) - 1))) % n : 0;
            ctx.style = &ctx.mat.styles[next];
            for (float side : {-1.0f, 1.0f}) {
                glm::vec2 out = rightOf(d) * side;
                for (float t = ctx.rng.range(4, 12); t < len - 4; t += ctx.rng.range(16, 26))
                    for (int row = 0; row < 2; ++row) building(ctx, group, a + d * t, out, r.width, row);
                for (float t = ctx.rng.range(2, 8); t < len - 2; t += ctx.rng.range(9, 15))
                    if (ctx.rng.unit() < (ctx.look.snow ? 0.35f : 0.6f))
                        tree(ctx, group, a + d * t + out * (r.width / 2 + kPavementWidth + 1.6f));
                for (float t = side > 0 ? 6.0f : 21.0f; t < len - 3; t += 30.0f)
                    lamp(ctx, group, a + d * t, out, r.width);
                for (float t = ctx.deco.range(10, 30); t < len - 4; t += ctx.deco.range(35, 60))
                    bench(ctx, group, a + d * t + out * (r.width / 2 + kPavementWidth + 0.7f), -out);
            }
        }
    }
}

}  // namespace content::world

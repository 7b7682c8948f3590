// What makes a street look lived in: cars parked in bays on the pavement along the kerb, and
// people walking or standing at the back of the pavement. Both come after everything else, so
// the town placed before them stays where it was; both keep off every road, so neither can
// stand in a bus's way.
#include <algorithm>
#include <cmath>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/world/BuildContext.h"
#include "content/world/TrafficModels.h"
#include "engine/core/Engine.h"
#include "game/presentation/RollingWheels.h"
#include "game/world/Strollers.h"

namespace content::world {

namespace {

// A parked car's bay starts this far beyond the kerb stone, so a bus hugging the kerb clears it.
constexpr float kBayGap = 0.3f;
constexpr float kKerbStone = 0.25f;
// People walk this far out from the road's edge, behind the parked cars and the lamp posts.
constexpr float kWalkLine = kPavementWidth - 0.45f;
// Round a bend a long bus's nose sweeps well over the outer pavement, further than a lamp post
// needs to keep away.
constexpr float kBendClearance = 32.0f;

// Clear of the roads' surfaces (by `margin`), the corners a long bus swings over, the railways,
// the water, the play area's edge and the stops, where passengers walk to the door.
bool offTheWay(const BuildContext& ctx, glm::vec2 c, glm::vec2 along, glm::vec2 half, float margin) {
    float radius = glm::length(half);
    if (c.x - radius < ctx.lo.x + 20 || c.y - radius < ctx.lo.y + 20 || c.x + radius > ctx.hi.x - 20 ||
        c.y + radius > ctx.hi.y - 20)
        return false;
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (rectDistance(pts[i], pts[i + 1], c, along, half) < r.width / 2 + margin) return false;
    }
    for (auto& [a, b] : ctx.tracks)
        if (rectDistance(a, b, c, along, half) < 4.0f) return false;
    for (auto& [p, r] : ctx.patches)
        if (glm::length(c - p) < r + kBendClearance + radius) return false;
    for (const Stage& st : ctx.level.stages)
        if (st.kind == StageKind::Station &&
            glm::length(c - (st.kerb + headingDir(st.stop.heading) * 6.0f)) < 16.0f + radius)
            return false;
    // Where the bus is put down, at the start and after a crash.
    if (glm::length(c - ctx.level.start.position) < 15.0f + radius) return false;
    for (const Respawn& r : ctx.level.respawns)
        if (glm::length(c - r.point.position) < 15.0f + radius) return false;
    // The scripted pedestrians cross the pavements on their way over the road.
    for (const Patrol& p : ctx.level.traffic)
        for (std::size_t i = 0; i + 1 < p.waypoints.size(); ++i)
            if (segmentDistance(c, p.waypoints[i], p.waypoints[i + 1]) < radius + 1.5f) return false;
    return ctx.offWater(c, 1.5f + radius);
}

void parkedCar(BuildContext& ctx, GameObject* group, glm::vec2 c, glm::vec2 along, VehicleKind kind) {
    glm::vec3 size = kind == VehicleKind::Van ? glm::vec3(2.0f, 2.3f, 5.2f) : glm::vec3(1.8f, 1.45f, 4.2f);
    glm::vec2 half{size.x / 2, size.z / 2};
    if (!offTheWay(ctx, c, along, half, kKerbStone + kBayGap - 0.01f)) return;
    if (!ctx.clearOfSolids(c, along, half, 0.6f)) return;
    // The bay: dark asphalt on the pavement reaching back to the kerb, so the car reads as parked.
    // Cars face the way their side drives, so the road lies on their left.
    glm::vec2 toRoad = -rightOf(along);
    ctx.prop("ParkingBay", group, ground(c + toRoad * (kBayGap / 2), kPavementY + 0.005f), headingOf(along),
             plane({size.x + kBayGap + 0.3f, size.z + 1.2f}), ctx.mat.asphalt);
    GameObject& car = ctx.node("ParkedCar", group, ground(c), headingOf(along));
    int variant = ctx.deco.pick(6);
    MaterialPtr paint = ctx.mat.parkedPaints[std::size_t(ctx.deco.pick(int(ctx.mat.parkedPaints.size())))];
    drawVehicle(ctx.scene, car, carBody(kind, variant), size, paint->color, true);
    // Every part batches with the street's.
    std::vector<engine::MeshRenderer*> parts;
    car.getComponentsInChildren(parts);
    for (auto* r : parts) r->isStatic = true;
    if (auto* body = car.children().front()->getComponent<engine::MeshRenderer>()) {
        MeshPtr mesh = body->mesh;
        ctx.palette.pin(mesh, paint);
        body->mesh = std::move(mesh);
        body->material = std::move(paint);
    }
    ctx.solid(car, size);
    ctx.out.parked.push_back(&car);
}

// A stretch of the walk line that is free of everything solid, stops and other roads.
bool walkable(const BuildContext& ctx, glm::vec2 p, glm::vec2 along) {
    return offTheWay(ctx, p, along, {0.3f, 0.3f}, kWalkLine - 0.35f) &&
           ctx.clearOfSolids(p, along, {0.3f, 0.3f}, 0.15f);
}

void stroller(BuildContext& ctx, GameObject* group, game::Strollers& walks, glm::vec2 a, glm::vec2 b,
              glm::vec2 facing) {
    unsigned n = 300u + unsigned(ctx.out.strollers.size()) * 7u + unsigned(ctx.deco.pick(7));
    PassengerFigure f = buildFigure(ctx.scene, "Stroller", group, passengerLook(n));
    f.root->transform.localRotation = yaw(headingOf(facing));
    // Nobody watches a headless run: its people need no clip, and an idle component still costs.
    if (!ctx.scene.engine().headless()) {
        auto& anim = f.root->addComponent<engine::Animator>();
        anim.clips["Walk"] = walkCycle(f);
        anim.play("Walk");
    }
    game::Strollers::Walk w;
    w.figure = f.root;
    w.a = ground(a, kPavementY);
    w.b = ground(b, kPavementY);
    w.speed = ctx.deco.range(0.9f, 1.5f);
    w.pause = ctx.deco.range(2.0f, 7.0f);
    w.at = ctx.deco.unit();
    w.towardB = ctx.deco.unit() < 0.5f;
    walks.walks.push_back(w);
    ctx.out.strollers.push_back(f.root);
}

}  // namespace

void parkCars(BuildContext& ctx) {
    GameObject* group = &ctx.scene.create("Parking", ctx.statics);
    float share = ctx.look.snow ? 0.35f : 0.5f;
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec2 a = pts[i], d = glm::normalize(pts[i + 1] - a);
            float len = glm::length(pts[i + 1] - a);
            for (float side : {-1.0f, 1.0f}) {
                // Cars face the way their side of the road drives.
                glm::vec2 along = side > 0 ? d : -d;
                for (float t = ctx.rng.range(4, 10); t < len - 4; t += ctx.rng.range(5.6f, 9.0f)) {
                    bool van = ctx.rng.unit() < (ctx.look.snow ? 0.4f : 0.15f);
                    if (ctx.rng.unit() >= share) continue;
                    float halfWidth = van ? 1.0f : 0.9f;
                    glm::vec2 c = a + d * t + rightOf(d) * side * (r.width / 2 + kKerbStone + kBayGap + halfWidth);
                    parkedCar(ctx, group, c, along, van ? VehicleKind::Van : VehicleKind::Car);
                }
            }
        }
    }
}

void peoplePavements(BuildContext& ctx) {
    GameObject* group = &ctx.scene.create("StreetLife", ctx.out.root);
    auto& walks = group->addComponent<game::Strollers>();
    constexpr std::size_t kMostPeople = 28;  // a figure is a dozen draws: enough to look busy
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec2 a = pts[i], d = glm::normalize(pts[i + 1] - a);
            float len = glm::length(pts[i + 1] - a);
            for (float side : {-1.0f, 1.0f}) {
                glm::vec2 line = a + rightOf(d) * side * (r.width / 2 + kWalkLine);
                // Walk the line in metre steps; each free run long enough may get a walker.
                float from = -1.0f;
                for (float t = 0.0f; t <= len; t += 1.0f) {
                    bool free = t < len && walkable(ctx, line + d * t, d);
                    if (free && from < 0) from = t;
                    if (free || from < 0) continue;
                    float run = t - 1.0f - from;
                    if (run >= 6.0f && ctx.rng.unit() < 0.75f && ctx.out.strollers.size() < kMostPeople) {
                        float stretch = std::min(run, ctx.rng.range(8.0f, 30.0f));
                        float start = from + ctx.rng.range(0.0f, run - stretch);
                        // Some only stand about, chatting or waiting.
                        bool stands = ctx.rng.unit() < 0.25f;
                        glm::vec2 p0 = line + d * start, p1 = stands ? p0 : line + d * (start + stretch);
                        stroller(ctx, group, walks, p0, p1, -rightOf(d) * side);
                    }
                    from = -1.0f;
                }
            }
        }
    }
}

}  // namespace content::world

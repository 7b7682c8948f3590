// What the route's rules see: the start, the stage objects with their markers and sensors,
// station bays and shelters, warnings, respawns, barriers and the water.
#include <algorithm>
#include <string>

#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/world/BuildContext.h"
#include "engine/physics/Physics.h"
#include "game/shared/Tags.h"

namespace content::world {

namespace {

// The station's name along the front of the shelter roof, readable from the bus lane. Its
// own material (named after the station), so each stop's lettering is its own texture.
void nameBoard(BuildContext& ctx, GameObject& shelter, const std::string& name) {
    SignStyle style{.ink = {1, 1, 1, 1}, .board = {0.10f, 0.22f, 0.45f, 1}, .margin = 6};
    auto paint = material({1, 1, 1, 1}, paintSign(name, 320, 40, style));
    paint->name = name;
    // Pixel rows run top down, texture v bottom up.
    paint->mainTextureScale = {1, -1};
    paint->mainTextureOffset = {0, 1};
    ctx.prop("StationSign", &shelter, {0, 2.72f, 0.55f}, 0, content::box({3.6f, 0.45f, 0.08f}), paint);
    ctx.prop("SignFrame", &shelter, {0, 2.72f, 0.5f}, 0, content::box({3.75f, 0.55f, 0.04f}), ctx.mat.metal);
}

void checkpoint(BuildContext& ctx, int index, const Stage& st) {
    CheckpointObjects o;
    o.stage = index;
    GameObject& g = ctx.node("Stage " + std::to_string(index + 1) + " " + st.name, ctx.out.route,
                             ground(st.trigger.pose.position), st.trigger.pose.heading);
    ctx.collider(g, st.trigger.size, true);
    o.trigger = &g;
    o.marker = &ctx.node("Marker", &g, {0, 0, 0});
    float half = st.trigger.size.x / 2;
    for (float x : {-half, half}) {
        GameObject& post = ctx.node("Post", o.marker, {x, 0, 0});
        ctx.draw(post, footBox({0.3f, 5.0f, 0.3f}), ctx.mat.arrowPaint, false);
    }
    GameObject& banner = ctx.node("Banner", o.marker, {0, 4.8f, 0});
    ctx.draw(banner, content::box({2 * half, 0.6f, 0.1f}), ctx.mat.ringPaint, false);
    GameObject& paint = ctx.node("RoadArrow", o.marker, {0, kMarkY, -6.0f});
    ctx.draw(paint, arrow(5.0f, 2.6f), ctx.mat.arrowPaint, false);
    glm::vec2 ahead = st.trigger.pose.position + headingDir(st.trigger.pose.heading) * 8.0f;
    o.passArrow =
        &ctx.node("PassArrow " + std::to_string(index + 1), ctx.out.root, ground(ahead, 3.0f), st.trigger.pose.heading);
    ctx.draw(*o.passArrow, arrow(6.0f, 3.5f), ctx.mat.ringPaint, false);
    o.passArrow->setActive(false);
    ctx.out.stages.push_back(&g);
    ctx.out.checkpoints.push_back(o);
}

void station(BuildContext& ctx, int index, const Stage& st, const Road& rr) {
    StationObjects o;
    o.stage = index;
    GameObject& g = ctx.scene.create("Stage " + std::to_string(index + 1) + " " + st.name, ctx.out.route);
    o.stageObject = &g;
    float h = st.stop.heading;
    glm::vec2 fwd = headingDir(h), side = rightOf(fwd) * (st.side == Side::Right ? 1.0f : -1.0f);
    glm::vec2 stop = st.stop.position;
    o.stopPoint = &ctx.node("StopPoint", &g, ground(stop, kDriveY), h);
    o.ring = &ctx.node("Ring", &g, ground(stop, kMarkY), h);
    o.ring->tag = "Ring";
    o.ring->transform.localScale = {1.25f, 1.0f, kBayHalfLength / 2.4f};
    ctx.draw(*o.ring, ring(2.0f, 2.4f, 0.0f, 40), ctx.mat.ringPaint, false);
    o.direction = &ctx.node("Direction", &g, ground(stop - fwd * (kBayHalfLength + 7.0f), kMarkY), h);
    ctx.draw(*o.direction, arrow(4.5f, 2.4f), ctx.mat.arrowPaint, false);
    glm::vec3 sensor{rr.width / 2 + 1.0f, 3.0f, kSensorLength};
    float reach = kBayHalfLength - kSensorLength / 2;
    o.frontSensor = &ctx.node("FrontSensor", &g, ground(stop + fwd * reach), h);
    ctx.collider(*o.frontSensor, sensor, true);
    o.backSensor = &ctx.node("BackSensor", &g, ground(stop - fwd * reach), h);
    ctx.collider(*o.backSensor, sensor, true);
    o.waitPoint = &ctx.node("WaitPoint", &g, ground(st.kerb + side * 1.4f - fwd * 1.0f, kPavementY), headingOf(-side));
    o.dropPoint = &ctx.node("DropPoint", &g, ground(st.kerb + side * 1.6f + fwd * 16.0f, kPavementY), h);
    o.passengers = &ctx.scene.create("Passengers", &g);

    // Bay lines: the kerb edge already has the white line; paint the other three sides.
    glm::vec2 laneMid = stop, outer = stop - side * (rr.width / 4 - 0.15f);
    for (float end : {-1.0f, 1.0f})
        ctx.prop("BayLine", ctx.statics, ground(laneMid + fwd * (end * kBayHalfLength), kMarkY), h,
                 plane({rr.width / 2 - 0.4f, 0.25f}), ctx.mat.bayPaint);
    ctx.prop("BayLine", ctx.statics, ground(outer, kMarkY), h, plane({0.25f, 2 * kBayHalfLength}), ctx.mat.bayPaint);
    // Read from the driver's seat on the way in: the words lie across the lane near the bay's end.
    glm::vec2 words = laneMid + fwd * (kBayHalfLength - 2.2f);
    ctx.prop("BayWords", ctx.statics, ground(words, kMarkY), h, plane({rr.width / 2 - 1.2f, 1.5f}), ctx.mat.bayWords);

    // Shelter at the back of the pavement, facing the road.
    o.shelter = &ctx.node("Shelter " + st.name, ctx.statics, ground(st.kerb + side * (kPavementWidth - 0.7f)),
                          headingOf(-side));
    auto part = [&](const char* name, glm::vec3 local, glm::vec3 size, MaterialPtr m) {
        ctx.prop(name, o.shelter, local, 0, content::box(size), std::move(m));
    };
    part("BackWall", {0, 1.15f, -0.6f}, {4.2f, 2.3f, 0.1f}, ctx.mat.shelterGlass);
    part("Roof", {0, 2.4f, 0}, {4.6f, 0.12f, 1.6f}, ctx.mat.metal);
    part("SideL", {-2.1f, 1.15f, 0}, {0.08f, 2.3f, 1.3f}, ctx.mat.shelterGlass);
    part("SideR", {2.1f, 1.15f, 0}, {0.08f, 2.3f, 1.3f}, ctx.mat.shelterGlass);
    part("Bench", {0, 0.45f, -0.3f}, {3.0f, 0.1f, 0.45f}, ctx.mat.trunk);
    nameBoard(ctx, *o.shelter, st.name);
    ctx.solid(*o.shelter, {4.6f, 2.46f, 1.6f});
    glm::vec2 signAt = st.kerb + side * 0.5f + fwd * (kBayHalfLength - 1.0f);
    ctx.solid(ctx.prop("StopSignPost", ctx.statics, ground(signAt), h, footBox({0.1f, 2.8f, 0.1f}), ctx.mat.post),
              {0.14f, 2.8f, 0.14f});
    ctx.prop("StopSign", ctx.statics, ground(signAt, 2.7f), headingOf(-side), content::box({0.7f, 0.7f, 0.06f}),
             ctx.mat.bayPaint);
    ctx.occupied.push_back({st.kerb + fwd * 6.0f, 14.0f});

    ctx.out.stages.push_back(&g);
    ctx.out.stations.push_back(o);
}

}  // namespace

void buildRoute(BuildContext& ctx) {
    const Road& rr = ctx.level.routeRoad();
    ctx.out.startMarker =
        &ctx.node("StartCube", ctx.out.root, ground(ctx.level.start.position, kDriveY + 0.2f), ctx.level.start.heading);
    ctx.out.route = &ctx.scene.create("Route", ctx.out.root);
    for (std::size_t i = 0; i < ctx.level.stages.size(); ++i) {
        const Stage& st = ctx.level.stages[i];
        if (st.kind == StageKind::Checkpoint) checkpoint(ctx, int(i), st);
        else station(ctx, int(i), st, rr);
    }
    for (std::size_t i = 0; i < ctx.level.warnings.size(); ++i) {
        const Volume& v = ctx.level.warnings[i];
        GameObject& g = ctx.triggerBox("Warning " + std::to_string(i + 1), ctx.out.root, v);
        // The marker is a word on the road near the volume's far end, lit while the bus is
        // inside: read from the driver's seat, and nothing floating over the street.
        glm::vec2 ahead = v.pose.position + headingDir(v.pose.heading) * (v.size.z / 2 - 3.0f);
        GameObject& marker = ctx.node("Marker", &g, {0, 0, 0});
        marker.transform.setPosition(ground(ahead, kMarkY + 0.01f));
        // Stretched along the road, as road words are, so they read from a low seat.
        auto word = plane({std::min(v.size.x - 1.0f, 5.0f), 4.5f});
        // The plane's u runs along +X, the object's own left: mirrored, the word reads from behind.
        for (auto& vtx : word->vertices) vtx.uv.x = 1.0f - vtx.uv.x;
        ctx.draw(marker, word, ctx.mat.warnWords, false).enabled = false;
        ctx.out.warnings.push_back(&g);
    }
    for (std::size_t i = 0; i < ctx.level.respawns.size(); ++i) {
        const Respawn& r = ctx.level.respawns[i];
        RespawnObjects o;
        o.trigger = &ctx.triggerBox("Respawn " + std::to_string(i + 1), ctx.out.root, r.trigger);
        o.point = &ctx.node("RespawnPoint " + std::to_string(i + 1), ctx.out.root,
                            ground(r.point.position, kDriveY + 0.2f), r.point.heading);
        ctx.out.respawns.push_back(o);
    }
    for (std::size_t i = 0; i < ctx.level.barriers.size(); ++i) {
        const Barrier& b = ctx.level.barriers[i];
        BarrierObjects o;
        o.barrier =
            &ctx.node("Barrier " + std::to_string(i + 1), ctx.out.root, ground(b.pose.position), b.pose.heading);
        GameObject& boom = ctx.node("Boom", o.barrier, {0, 1.0f, 0});
        ctx.draw(boom, content::box({b.width + 1.0f, 0.25f, 0.25f}), ctx.mat.stripes, false);
        ctx.collider(*o.barrier, {b.width + 1.0f, 2.0f, 0.6f}, false);
        glm::vec2 d = headingDir(b.pose.heading);
        for (float side : {-1.0f, 1.0f})
            ctx.solid(ctx.prop("BarrierPost", ctx.statics,
                               ground(b.pose.position + rightOf(d) * (side * (b.width / 2 + 0.8f))), b.pose.heading,
                               footBox({0.35f, 1.3f, 0.35f}), ctx.mat.metal),
                      {0.35f, 1.3f, 0.35f});
        o.trigger = &ctx.triggerBox("BarrierTrigger " + std::to_string(i + 1), ctx.out.root, b.trigger);
        ctx.out.barriers.push_back(o);
    }
}

// A bank a little wider than the water, so the edge reads from a distance.
void buildWater(BuildContext& ctx) {
    for (const Water& w : ctx.level.water) {
        ctx.prop("Bank", ctx.statics, ground(w.pose.position, kWaterY - 0.008f), w.pose.heading, plane(w.size + 3.0f),
                 ctx.mat.bank);
        GameObject& g = ctx.node("Water", ctx.out.root, ground(w.pose.position, kWaterY), w.pose.heading);
        g.tag = game::tags::Water;
        ctx.draw(g, plane(w.size, w.size / 8.0f), ctx.mat.water, false);  // not static: its texture may scroll
        auto& c = g.addComponent<engine::BoxCollider>();
        c.isTrigger = true;
        c.size = {w.size.x, 2.0f, w.size.y};
        c.center = {0, 0.5f, 0};
        ctx.out.water.push_back(&g);
    }
}

}  // namespace content::world

// What moves on the roads and rails: the scripted traffic and the trains with their crossings.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/world/BuildContext.h"
#include "content/world/TrafficModels.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/shared/Tags.h"

namespace content::world {

namespace {

// A post with the crossed boards and a bar of two red lamps, seen from both ways along the
// road. The lamps that flash are drawn apart from the batched post: they switch on and off.
void crossingPost(BuildContext& ctx, GameObject* track, glm::vec2 p, float h, TrainObjects& o) {
    GameObject& post = ctx.prop("CrossingPost", track, ground(p), h, footBox({0.15f, 3.2f, 0.15f}), ctx.mat.post);
    ctx.solid(post, {0.2f, 3.2f, 0.2f});
    for (float tilt : {-35.0f, 35.0f}) {
        GameObject& board = ctx.node("Crossbuck", &post, {0, 3.0f, 0});
        board.transform.localRotation = glm::angleAxis(glm::radians(tilt), glm::vec3(0, 0, 1));
        ctx.draw(board, content::box({1.3f, 0.22f, 0.05f}), ctx.mat.stripes, true);
    }
    ctx.draw(ctx.node("LampBar", &post, {0, 2.2f, 0}), content::box({1.3f, 0.5f, 0.1f}), ctx.mat.dark, true);
    GameObject* lit = &ctx.node("CrossingLamps", ctx.out.root, ground(p), h);
    for (float x : {-0.38f, 0.38f}) {
        ctx.draw(ctx.node("LampHood", &post, {x, 2.2f, 0}), cylinder(0.25f, 0.16f, 12), ctx.mat.dark, true)
            .gameObject()
            .transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        auto& r = ctx.draw(ctx.node("Lamp", lit, {x, 2.2f, 0}), sphere(0.18f, 6, 10), ctx.mat.lampRed, false);
        r.enabled = false;
        (x < 0 ? o.lampsA : o.lampsB).push_back(&r);
    }
}

GameObject& vehicle(BuildContext& ctx, VehicleKind kind, GameObject* parent, glm::vec2 at, float h) {
    GameObject& v = ctx.node(toString(kind), parent, ground(at), h);
    auto& rb = v.addComponent<engine::Rigidbody>();
    rb.setKinematic(true);
    auto& anim = v.addComponent<engine::Animator>();
    if (kind == VehicleKind::Pedestrian) {
        v.tag = game::tags::MovingPerson;
        rb.mass = 70.0f;
        auto& cap = v.addComponent<engine::CapsuleCollider>();
        cap.radius = 0.3f;
        cap.height = 1.75f;
        cap.center = {0, 0.875f, 0};
        // Numbers past any station's, so a walker never dresses like the passenger it passes.
        PassengerFigure f = buildFigure(ctx.scene, "Figure", &v, passengerLook(100u + unsigned(ctx.rng.pick(1000))));
        anim.clips["Move"] = walkCycle(f);
        anim.play("Move");
        return v;
    } else {
        v.tag = game::tags::MovingCar;
        glm::vec3 size = kind == VehicleKind::Car   ? glm::vec3(1.8f, 1.45f, 4.2f)
                         : kind == VehicleKind::Van ? glm::vec3(2.0f, 2.3f, 5.2f)
                                                    : glm::vec3(2.5f, 3.3f, 8.5f);
        rb.mass = kind == VehicleKind::Car ? 1300.0f : kind == VehicleKind::Van ? 2500.0f : 9000.0f;
        ctx.collider(v, size, false);
        static const glm::vec4 kPaints[] = {{0.8f, 0.1f, 0.1f, 1},    {0.1f, 0.3f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1},
                                            {0.15f, 0.15f, 0.15f, 1}, {0.9f, 0.6f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
        // One draw from the level's seed, as before, so the scenery after it stays where it was.
        int pick = ctx.rng.pick(6);
        drawVehicle(ctx.scene, v, carBody(kind, pick), size, kPaints[pick]);
    }
    // A gentle bob, so the animation freeze after a crash is visible.
    engine::AnimationClip clip;
    clip.length = 0.4;
    clip.loop = true;
    GameObject* target = v.children().front();
    float base = target->transform.localPosition.get().y;
    clip.sample = [target, base](GameObject&, double t) {
        glm::vec3 at = target->transform.localPosition;
        at.y = base + 0.01f * float(std::abs(std::sin(t * 3.14159265 / 0.4)));
        target->transform.localPosition = at;
    };
    anim.clips["Move"] = clip;
    anim.play("Move");
    return v;
}

}  // namespace

// Track bed and rails past both ends, crossing posts, the hidden train.
void buildRailways(BuildContext& ctx) {
    for (std::size_t k = 0; k < ctx.level.trains.size(); ++k) {
        const Train& t = ctx.level.trains[k];
        TrainObjects o;
        glm::vec2 d = glm::normalize(t.end - t.start);
        glm::vec2 a = t.start - d * 25.0f, b = t.end + d * 25.0f, mid = (a + b) * 0.5f;
        float len = glm::length(b - a), h = headingOf(d);
        GameObject* track = &ctx.scene.create("Railway " + std::to_string(k + 1), ctx.statics);
        ctx.prop("Bed", track, ground(mid, kPatchY + 0.005f), h, plane({2.8f, len}, {1, len}), ctx.mat.track);
        for (float side : {-0.72f, 0.72f})
            ctx.prop("Rail", track, ground(mid + rightOf(d) * side, kPatchY), h, footBox({0.08f, 0.1f, len}),
                     ctx.mat.rail);
        ctx.tracks.push_back({a, b});
        // Warning posts where the railway crosses a road, on both sides of the road.
        for (const Road& r : ctx.level.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                glm::vec2 at;
                if (!segmentsCross(a, b, pts[i], pts[i + 1], at)) continue;
                glm::vec2 rd = glm::normalize(pts[i + 1] - pts[i]);
                for (float side : {-1.0f, 1.0f}) {
                    glm::vec2 p = at + rightOf(rd) * (side * (r.width / 2 + 1.2f)) - rd * (side * 3.0f);
                    crossingPost(ctx, track, p, headingOf(rd), o);
                }
            }
        }

        float carLen = 12.0f, gap = 0.6f, total = t.cars * carLen + (t.cars - 1) * gap;
        o.train = &ctx.node("Train", ctx.out.root, ground(t.start), h);
        o.train->tag = game::tags::MovingCar;
        auto& rb = o.train->addComponent<engine::Rigidbody>();
        rb.mass = 40000.0f;
        rb.setKinematic(true);
        ctx.collider(*o.train, {3.1f, 3.8f, total}, false);
        drawTrain(ctx.scene, *o.train, t.cars, carLen, gap);
        o.train->setActive(false);
        o.end = &ctx.node("TrainEnd", ctx.out.root, ground(t.end), h);
        o.trigger = &ctx.triggerBox("TrainTrigger", ctx.out.root, t.trigger);
        ctx.out.trains.push_back(o);
    }
}

// Scripted traffic: a body at the first waypoint and the waypoint objects.
void buildTraffic(BuildContext& ctx) {
    for (std::size_t k = 0; k < ctx.level.traffic.size(); ++k) {
        const Patrol& p = ctx.level.traffic[k];
        PatrolObjects o;
        o.speed = p.speed;
        GameObject* group = &ctx.scene.create("Traffic " + std::to_string(k + 1), ctx.out.root);
        for (std::size_t i = 0; i < p.waypoints.size(); ++i)
            o.waypoints.push_back(&ctx.node("Waypoint " + std::to_string(i + 1), group, ground(p.waypoints[i])));
        float h = p.waypoints.size() > 1 ? headingOf(glm::normalize(p.waypoints[1] - p.waypoints[0])) : 0.0f;
        o.body = &vehicle(ctx, p.kind, group, p.waypoints[0], h);
        ctx.out.traffic.push_back(o);
    }
}

}  // namespace content::world

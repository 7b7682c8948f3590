// The ground the bus drives on and the roads over it: one plane and one collider reaching past
// everything the level places, the play area's hedges, road surfaces, pavements, kerbs and the
// patches over bends and junctions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"
#include "content/world/BuildContext.h"

namespace content::world {

namespace {

// The play area's edge: a hedge the bus cannot cross, a little way out from everything the
// level places, so the town never opens onto an endless field.
constexpr float kBoundsMargin = 40.0f;
// Takes the two opposite corners of the area. Each hedge is centred on its edge line and
// lengthened by one thickness, 0.6 at either end, so neighbours overlap and leave no gap at the
// corners.
void hedges(BuildContext& ctx, glm::vec2 lo, glm::vec2 hi) {
    GameObject* group = &ctx.scene.create("Bounds", ctx.statics);
    MaterialPtr leaves = ctx.mat.crowns.front();
    glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
    const float thick = 1.2f, tall = 1.8f;
    struct Side {
        glm::vec2 at;
        glm::vec3 extent;
    };
    // The hedges are not turned; the pairs swap their x and z extents instead.
    const Side sides[] = {{{mid.x, lo.y}, {size.x + thick, tall, thick}},
                          {{mid.x, hi.y}, {size.x + thick, tall, thick}},
                          {{lo.x, mid.y}, {thick, tall, size.y + thick}},
                          {{hi.x, mid.y}, {thick, tall, size.y + thick}}};
    for (const Side& e : sides) {
        GameObject& g = ctx.prop("Bound", group, ground(e.at), 0, footBox(e.extent), leaves);
        ctx.solid(g, e.extent);
    }
}

// Tells whether a point lies on the surface of some road segment other than the given one. Other
// segments of the same road count too, which keeps kerbs out of the inside of bends.
bool onOtherSurface(const BuildContext& ctx, glm::vec2 p, std::size_t road, std::size_t seg) {
    for (std::size_t r = 0; r < ctx.level.roads.size(); ++r) {
        const auto& pts = ctx.level.roads[r].line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            // A segment's own kerb line is 0.12 outside its edge, within the 0.3 margin below, so
            // without this skip each kerb would be ruled out by its own road.
            if (r == road && i == seg) continue;
            if (segmentDistance(p, pts[i], pts[i + 1]) < ctx.level.roads[r].width / 2 + 0.3f) return true;
        }
    }
    return false;
}

// The disc is 0.02 thick, so lowering its centre by 0.01 puts the top face at kPatchY. The patch
// is also recorded in the context.
void patch(BuildContext& ctx, glm::vec2 at, float radius) {
    ctx.prop("Patch", ctx.statics, ground(at, kPatchY - 0.01f), 0, cylinder(radius, 0.02f, 24), ctx.mat.asphalt);
    ctx.patches.push_back({at, radius});
}

// A road that ends on another gives way: a dashed line across its lane at the mouth, and a
// short solid centre line leading up to it.
void giveWay(BuildContext& ctx, const Road& road, glm::vec2 at, glm::vec2 into) {
    // `into` is the unit direction of travel towards the other road, and `at` the middle of the
    // mouth.
    GameObject* group = &ctx.scene.create("GiveWay " + road.name, ctx.statics);
    float h = headingOf(into), half = road.width / 2;
    // Dashes start beside the centre line and stop before the road's edge: with a width of 8 they
    // fall at 0.35, 1.25, 2.15 and 3.05.
    for (float x = 0.35f; x + 0.25f < half; x += 0.9f)
        ctx.prop("GiveWayDash", group, ground(at + rightOf(into) * x, kMarkY), h, plane({0.55f, 0.3f}),
                 ctx.mat.markWhite);
    // Being 8 long and centred 4 back, the line ends exactly at the mouth.
    ctx.prop("CentreLine", group, ground(at - into * 4.0f, kMarkY), h, plane({0.15f, 8.0f}), ctx.mat.markWhite);
}

// Tests the middle of each metre along both edges and joins neighbouring free metres into one box,
// which keeps the object count low. If metre 3 is covered by another road, the run from 0 closes
// at t = 3 as a single 3 m kerb centred at 1.5.
void kerbs(BuildContext& ctx, GameObject* group, std::size_t road, std::size_t seg, glm::vec2 a, glm::vec2 d, float len,
           float width) {
    for (float side : {-1.0f, 1.0f}) {
        // Half the kerb's 0.25 width is 0.125, so at 0.12 out it overlaps the road edge slightly
        // and no seam shows.
        glm::vec2 off = rightOf(d) * (side * (width / 2 + 0.12f));
        // Negative means no run is open; 0 can't serve, as it is a valid start.
        float runStart = -1;
        for (float t = 0; t <= len + 0.01f; t += 1.0f) {
            bool free = t < len && !onOtherSurface(ctx, a + d * (t + 0.5f) + off, road, seg);
            if (free && runStart < 0) runStart = t;
            if (!free && runStart >= 0) {
                float from = runStart, to = std::min(t, len);
                glm::vec2 c = a + d * ((from + to) / 2) + off;
                if (to - from >= 1.0f)
                    ctx.prop("Kerb", group, ground(c, 0.0f), headingOf(d), footBox({0.25f, 0.16f, to - from}),
                             ctx.mat.kerb);
                runStart = -1;
            }
        }
    }
}

}  // namespace

// Gathers the extent of the level's contents, then places the hedges and the ground around it. The
// widened bounds stay in the context afterwards.
void buildGround(BuildContext& ctx) {
    // Starting inside out lets the first grown point set both corners.
    ctx.lo = glm::vec2(std::numeric_limits<float>::max());
    ctx.hi = -ctx.lo;
    auto grow = [&](glm::vec2 p, float r) {
        ctx.lo = glm::min(ctx.lo, p - r);
        ctx.hi = glm::max(ctx.hi, p + r);
    };
    for (const Road& r : ctx.level.roads)
        for (glm::vec2 p : r.line.points()) grow(p, r.width);
    // Half the diagonal covers the water at any heading: 30 by 40 gives 25.
    for (const Water& w : ctx.level.water) grow(w.pose.position, 0.5f * glm::length(w.size));
    for (const Train& t : ctx.level.trains) {
        grow(t.start, 30);
        grow(t.end, 30);
    }
    for (const Patrol& p : ctx.level.traffic)
        for (glm::vec2 q : p.waypoints) grow(q, 5);
    // Must come before the bounds are widened: the hedges stand 40 out and the ground ends 120
    // out, leaving 80 of grass behind them.
    hedges(ctx, ctx.lo - kBoundsMargin, ctx.hi + kBoundsMargin);
    ctx.lo -= 120.0f;
    ctx.hi += 120.0f;
    glm::vec2 size = ctx.hi - ctx.lo, mid = (ctx.lo + ctx.hi) * 0.5f;
    ctx.prop("Ground", ctx.statics, ground(mid), 0, plane(size, size / 6.0f),
             material({1, 1, 1, 1}, groundTexture(ctx.look.snow)));
    // The drivable surface is level with the road; the grass lies a little lower, unseen.
    GameObject& c = ctx.node("GroundCollider", ctx.statics, ground(mid, kDriveY - 1.0f));
    ctx.collider(c, {size.x, 1.0f, size.y}, false);
}

// Lays each road's strips and bends first, then compares the roads in pairs for junctions.
// Consecutive points of a road must differ, since directions are normalised.
void buildRoads(BuildContext& ctx) {
    std::set<std::pair<std::size_t, int>> givenWay;  // road ends already marked
    for (std::size_t r = 0; r < ctx.level.roads.size(); ++r) {
        const Road& road = ctx.level.roads[r];
        const auto& pts = road.line.points();
        GameObject* group = &ctx.scene.create("Road " + road.name, ctx.statics);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec2 a = pts[i], b = pts[i + 1], mid = (a + b) * 0.5f, d = glm::normalize(b - a);
            float len = glm::length(b - a), h = headingOf(d);
            // The texture repeats by length, so road markings keep their size on long and short
            // segments alike.
            ctx.prop("Surface", group, ground(mid, kRoadY), h, plane({road.width, len}, {1, len / kMarkPeriod}),
                     ctx.mat.road);
            // One strip spans the road and both pavements, instead of a separate strip per side.
            glm::vec2 paved{road.width + 2 * kPavementWidth, len};
            ctx.prop("Pavement", group, ground(mid, kPavementY), h, plane(paved, paved / 2.0f), ctx.mat.pavement);
            kerbs(ctx, group, r, i, a, d, len, road.width);
        }
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
            glm::vec2 a = glm::normalize(pts[i] - pts[i - 1]), b = glm::normalize(pts[i + 1] - pts[i]);
            // Rounding can push the dot product just past 1, where acos gives NaN, hence the
            // clamp.
            float half = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) / 2;
            // The distance from the bend to the outer corner of the two strips: a right-angle turn
            // on a road 8 wide gives 4 / cos 45 = 5.66. The cap equals that distance at a 120
            // degree turn and stops sharper ones from spreading further.
            float radius = std::min(road.width, road.width / 2 / std::cos(half));
            patch(ctx, pts[i], radius);
            ctx.prop("PavementCorner", group, ground(pts[i], kPavementY - 0.01f), 0,
                     cylinder(radius + kPavementWidth, 0.02f, 24), ctx.mat.pavement);
        }
    }
    // Junctions: where centre lines cross, or a road ends on another one.
    for (std::size_t r = 0; r < ctx.level.roads.size(); ++r)
        for (std::size_t q = 0; q < ctx.level.roads.size(); ++q) {
            // Both orders of a pair are visited, because A is tested against the ends of B and
            // each road must take both roles.
            if (q == r) continue;
            const Road &A = ctx.level.roads[r], &B = ctx.level.roads[q];
            // Covers the corners where equal roads cross at right angles: for a width of 8 the
            // half diagonal is 5.66 and the radius 5.76.
            float radius = std::max(A.width, B.width) * 0.72f;
            const auto &pa = A.line.points(), &pb = B.line.points();
            for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
                // Crossing is mutual, so it is looked for in one order only and patched once.
                if (q > r)
                    for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
                        glm::vec2 at;
                        if (segmentsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], at)) patch(ctx, at, radius);
                    }
                // 0 is B's first point and 1 its last. An end counts as meeting A up to 0.5 beyond
                // A's edge.
                for (int e = 0; e < 2; ++e) {
                    glm::vec2 end = e ? pb.back() : pb.front();
                    float off = segmentDistance(end, pa[i], pa[i + 1]);
                    if (off >= A.width / 2 + 0.5f) continue;
                    patch(ctx, end, radius);
                    // An end near a bend can touch two segments of A, or two roads; the first
                    // match gets the markings and later ones add only a patch.
                    if (!givenWay.insert({q, e}).second) continue;
                    glm::vec2 into = glm::normalize(e ? end - pb[pb.size() - 2] : end - pb[1]);
                    // Backs off from the end to 0.8 short of A's edge. With A 8 wide and the end
                    // on its centre line, that is 4 - 0 + 0.8 = 4.8 back.
                    giveWay(ctx, B, end - into * (A.width / 2 - off + 0.8f), into);
                }
            }
        }
}

}  // namespace content::world

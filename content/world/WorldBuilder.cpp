/*
 * Turns a level description into a furnished scene: ground, roads, water, railways, route objects,
 * traffic and roadside scenery. A builder first prepares materials, then runs its steps in a fixed
 * order, because later steps read what earlier ones leave behind: the level's extent, the asphalt
 * discs, the track lines and the circles of ground already taken. Two seeded random streams decide
 * the scenery, so the order of draws matters as much as the order of steps. What the game must
 * reach later is gathered as pointers in the returned result. Sky, fog and ambient colours are
 * applied separately, from the same per-town table.
 */
#include "content/world/WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "engine/ui/Translate.h"
#include "content/assets/Textures.h"
#include "content/world/TrafficModels.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/shared/Tags.h"

namespace content::world {

using engine::MeshRenderer;
using engine::Scene;
using MaterialPtr = std::shared_ptr<engine::Material>;
using MeshPtr = std::shared_ptr<engine::Mesh>;

namespace {

// Scenery must come out the same on every machine, so no <random> distributions.
struct Rng {
    std::uint64_t s;
    // One SplitMix64 step: the state moves by a fixed odd constant and the rest only scrambles the
    // output. It is pure 64-bit unsigned arithmetic, which wraps by definition, so a seed gives
    // the same sequence wherever it runs.
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift keeps 24 bits, as many as a float holds exactly, so the division by 2^24 is exact
    // and the result runs from 0 up to but not including 1. Keeping more bits could round up to 1.
    float unit() { return float(next() >> 40) / float(1ull << 24); }
    float range(float a, float b) { return a + (b - a) * unit(); }
    // `n` must be above zero, since it is the divisor; the lists picked from below therefore may
    // not be empty. The result is 0 to n - 1 and costs exactly one draw.
    int pick(int n) { return int(next() % std::uint64_t(n)); }
};

glm::quat yaw(float headingDeg) { return glm::angleAxis(glm::radians(headingDeg), glm::vec3(0, 1, 0)); }

// Projects `p` on the line and clamps to the ends. From (0,0) to (10,0), the point (3,4) gives t =
// 30/100 = 0.3 and distance 4, while (-3,4) clamps to t = 0 and gives 5. A segment of no length is
// treated as the point `a`.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    float len2 = glm::dot(d, d);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + d * t));
}

// Solves a + r*t = c + s*u with 2D cross products. For (0,0)-(10,0) against (4,-5)-(4,5), den is
// 100, t is 0.4 and u is 0.5, so they meet at (4,0). Touching at an end counts. Parallel segments
// report no crossing even when they overlap, and `at` is written only on success.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2& at) {
    glm::vec2 r = b - a, s = d - c;
    float den = r.x * s.y - r.y * s.x;
    if (std::abs(den) < 1e-6f) return false;
    glm::vec2 q = c - a;
    float t = (q.x * s.y - q.y * s.x) / den, u = (q.x * r.y - q.y * r.x) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    at = a + r * t;
    return true;
}

// Least distance between segment ab and the rectangle of half extents `half` centred at c, its
// local Z along `along`; 0 when they touch.
float rectDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 along, glm::vec2 half) {
    // Both ends are moved into the rectangle's own frame, x across and y along. `along` must be of
    // unit length, or the dot products would not be distances.
    glm::vec2 across = rightOf(along);
    auto local = [&](glm::vec2 p) { return glm::vec2(glm::dot(p - c, across), glm::dot(p - c, along)); };
    glm::vec2 la = local(a), lb = local(b);
    // Clip the segment to the box: any remaining part means they overlap.
    float t0 = 0, t1 = 1;
    glm::vec2 d = lb - la;
    bool inside = true;
    for (int axis = 0; axis < 2 && inside; ++axis)
        for (float sgn : {-1.0f, 1.0f}) {
            // The part of the segment within each side satisfies p*t <= q. A negative p means the
            // segment is entering, which raises t0; a positive one means it is leaving, which
            // lowers t1. With half (2,3) and a segment from (-4,0) to (4,0), the x sides give t0 =
            // 0.25 and t1 = 0.75, so a piece lies within. When p is about zero the segment runs
            // parallel to that side, and q alone tells whether it lies beyond it.
            float p = sgn * d[axis], q = half[axis] - sgn * la[axis];
            if (std::abs(p) < 1e-9f) {
                if (q < 0) inside = false;
            } else {
                float t = q / p;
                if (p < 0) t0 = std::max(t0, t);
                else t1 = std::min(t1, t);
            }
        }
    if (inside && t0 <= t1) return 0.0f;
    // Once they are known to be apart, the closest pair involves either an end of the segment or a
    // corner of the box. Two end distances and four corner distances are therefore enough.
    auto boxDist = [&](glm::vec2 p) { return glm::length(glm::max(glm::abs(p) - half, glm::vec2(0))); };
    float best = std::min(boxDist(la), boxDist(lb));
    for (float x : {-half.x, half.x})
        for (float z : {-half.y, half.y}) best = std::min(best, segmentDistance({x, z}, la, lb));
    return best;
}

// The colours of one town. `walls`, `roofs` and `crowns` must each hold at least one entry,
// because the builder picks from them by modulus and also takes the first and last crown directly.
// `snow` does more than pick a colour: building() also reads it to choose warehouses over houses,
// and tree() to plant pines.
struct Look {
    glm::vec3 sky, fog, ambient;
    glm::vec4 pavement, kerb, bank, roofTrim;
    std::vector<glm::vec4> walls, roofs, crowns;
    bool snow;
};

// The values are matched to the fields of Look by position, so a field added or moved there must
// be added or moved in both lists here. Any town other than Harbour gets the second set.
Look lookOf(Town town) {
    if (town == Town::Harbour)
        return {{0.62f, 0.70f, 0.80f},
                {0.78f, 0.82f, 0.88f},
                {0.42f, 0.44f, 0.50f},
                {0.50f, 0.49f, 0.47f, 1},
                {0.66f, 0.65f, 0.63f, 1},
                {0.45f, 0.44f, 0.42f, 1},
                {0.95f, 0.97f, 1.00f, 1},
                {{0.55f, 0.22f, 0.18f, 1},
                 {0.35f, 0.42f, 0.50f, 1},
                 {0.62f, 0.58f, 0.52f, 1},
                 {0.25f, 0.33f, 0.30f, 1},
                 {0.70f, 0.45f, 0.25f, 1},
                 {0.45f, 0.47f, 0.52f, 1}},
                {{0.93f, 0.95f, 0.98f, 1}},
                {{0.16f, 0.32f, 0.24f, 1}, {0.20f, 0.36f, 0.28f, 1}},
                true};
    return {{0.55f, 0.72f, 0.92f},
            {0.70f, 0.78f, 0.88f},
            {0.35f, 0.37f, 0.42f},
            {0.72f, 0.70f, 0.66f, 1},
            {0.85f, 0.84f, 0.80f, 1},
            {0.42f, 0.38f, 0.28f, 1},
            {0.30f, 0.30f, 0.32f, 1},
            {{0.93f, 0.88f, 0.75f, 1},
             {0.85f, 0.62f, 0.50f, 1},
             {0.78f, 0.84f, 0.90f, 1},
             {0.95f, 0.95f, 0.92f, 1},
             {0.80f, 0.72f, 0.58f, 1},
             {0.70f, 0.80f, 0.66f, 1}},
            {{0.55f, 0.20f, 0.16f, 1}, {0.35f, 0.32f, 0.30f, 1}, {0.45f, 0.28f, 0.20f, 1}},
            {{0.22f, 0.48f, 0.20f, 1}, {0.30f, 0.55f, 0.22f, 1}, {0.18f, 0.40f, 0.18f, 1}},
            false};
}

// Sets the number of names, the height of the atlas and the divisor that shopFront() uses to find
// a row, so the three stay in step. The name list must fill it, since a missing entry would be a
// null string.
constexpr int kShopNames = 8;

// Every shop sign's name in one texture, a row each, so all of them draw as one batch.
std::shared_ptr<engine::Texture> shopSignAtlas() {
    static const char* const names[kShopNames] = {"Bakery", "Books", "Florist", "Pharmacy",
                                                  "Grocer", "Café",  "Barber",  "Hardware"};
    constexpr int w = 256, h = 48;
    auto atlas = std::make_shared<engine::Texture>();
    atlas->name = "shop signs";
    atlas->width = w;
    atlas->height = h * kShopNames;
    atlas->repeat = false;
    for (int i = 0; i < kShopNames; ++i) {
        SignStyle style{.ink = {0.98f, 0.95f, 0.85f, 1}, .board = {0.16f, 0.14f, 0.13f, 1}, .margin = 5};
        auto row = paintSign(names[i], w, h, style);
        // Rows are appended in order, so name i starts at pixel row i * 48 and the whole image is
        // 256 by 384. That holds only while each painted sign is exactly `w` by `h`.
        atlas->rgba.insert(atlas->rgba.end(), row->rgba.begin(), row->rgba.end());
    }
    return atlas;
}

// Matte scenery colours share one material: a static piece's UVs are pinned to its colour's
// texel, so a street of many colours draws as one batch per cell rather than one per colour.
class Palette {
public:
    static constexpr int kSide = 8;  // room for 64 colours
    // A material of its own for anything that moves or changes; static pieces trade it in.
    MaterialPtr add(glm::vec4 color) {
        MaterialPtr m = material(color);
        // The slot is the number of materials listed so far. Once 64 are listed, a further
        // material is still returned but gets no slot, so pin() leaves it alone and it draws with
        // its own colour. The key is a plain pointer that keeps nothing alive: the caller must
        // hold the material until finish() has read it.
        if (int(slots_.size()) < kSide * kSide) slots_.emplace(m.get(), int(slots_.size()));
        return m;
    }
    // Call this after the last add(). Colours are copied into texels here, so a colour added or
    // changed afterwards would not reach the texture. A channel is clamped and rounded to a byte,
    // 0.66 becoming 168, and unused texels stay white.
    void finish() {
        auto tex = std::make_shared<engine::Texture>();
        tex->name = "scenery palette";
        tex->width = tex->height = kSide;
        tex->rgba.assign(std::size_t(kSide) * kSide * 4, 255);
        tex->repeat = false;
        tex->smooth = false;  // a blend between neighbouring texels would mix two colours
        for (auto& [m, slot] : slots_)
            for (int k = 0; k < 4; ++k)
                tex->rgba[std::size_t(slot) * 4 + std::size_t(k)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(m->color[k], 0.0f, 1.0f) * 255.0f));
        shared_ = material({1, 1, 1, 1}, std::move(tex));
    }
    // Swaps a listed material for the shared one, on a copy of the mesh: meshes are never shared
    // between pieces here, but a copy keeps that from mattering.
    void pin(MeshPtr& mesh, MaterialPtr& mat) const {
        // Before finish() there is no shared material, so the piece keeps what it came with; the
        // same goes for a missing mesh or an unlisted material. For a listed one the swap drops
        // whatever else was set on it, such as roughness or snow cover. A material that needs
        // those must be made outside the palette.
        auto it = shared_ && mesh ? slots_.find(mat.get()) : slots_.end();
        if (it == slots_.end()) return;
        auto copy = std::make_shared<engine::Mesh>(*mesh);
        copy->id = engine::Mesh::nextId();
        // Aims at the middle of the texel, in the same row-by-row order finish() writes. Slot 10
        // is column 2 of row 1, so u = 2.5/8 = 0.3125 and v = 1.5/8 = 0.1875.
        glm::vec2 uv{(float(it->second % kSide) + 0.5f) / kSide, (float(it->second / kSide) + 0.5f) / kSide};
        for (auto& v : copy->vertices) v.uv = uv;
        mesh = std::move(copy);
        mat = shared_;
    }

private:
    std::map<const engine::Material*, int> slots_;
    MaterialPtr shared_;
};

// Single use: construct it, call run() once and take the result. It keeps references to the scene
// and the level, so both must outlive it.
class Builder {
public:
    // Two independent streams are seeded from the one level seed. An extra draw from `deco_` can
    // change a roof or a window without moving a building, because placement does not read that
    // stream. The materials are made here, so the steps in run() can rely on them.
    Builder(Scene& scene, const LevelFile& level, GameObject* parent)
        : s_(scene),
          L_(level),
          look_(lookOf(level.town)),
          rng_{0x51EDull * (level.seed + 1)},
          deco_{0xDEC0ull * (level.seed + 7)} {
        out_.root = &s_.create(level.name, parent);
        makeMaterials();
    }

    // groundAndBounds() must come first, since the scenery tests need the extent. roads(),
    // railways() and route() fill the keep-out lists, so scenery() must follow them. traffic()
    // draws from `rng_` ahead of scenery(), so swapping the two, or adding a patrol, changes where
    // the scenery lands. The result is moved out, which leaves the builder spent.
    BuiltWorld run() {
        GameObject* statics = &s_.create("Static", out_.root);
        statics_ = statics;
        groundAndBounds();
        roads();
        water();
        railways();
        route();
        traffic();
        scenery();
        return std::move(out_);
    }

private:
    // ---- object helpers; every group sits at the origin, so local positions are world positions
    GameObject& node(const std::string& name, GameObject* parent, glm::vec3 pos, float heading = 0.0f) {
        GameObject& g = s_.create(name, parent);
        g.transform.localPosition = pos;
        g.transform.localRotation = yaw(heading);
        return g;
    }
    // The mesh and material arrive by value, so pinning swaps only this call's copies and members
    // such as `kerb_` stay as listed. Pass false for a piece whose material or visibility changes
    // in play, so that it keeps a material of its own.
    MeshRenderer& draw(GameObject& g, MeshPtr mesh, MaterialPtr mat, bool isStatic) {
        if (isStatic) palette_.pin(mesh, mat);
        auto& r = g.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.material = std::move(mat);
        r.isStatic = isStatic;
        return r;
    }
    GameObject& prop(const std::string& name, GameObject* parent, glm::vec3 pos, float heading, MeshPtr mesh,
                     MaterialPtr mat) {
        GameObject& g = node(name, parent, pos, heading);
        draw(g, std::move(mesh), std::move(mat), true);
        return g;
    }
    // The centre is raised by half the height, so the collider stands on the object's origin
    // instead of being sunk halfway into the ground. This is the collider; the one-argument box()
    // further down makes a mesh with the same footing.
    engine::BoxCollider& box(GameObject& g, glm::vec3 size, bool trigger) {
        auto& c = g.addComponent<engine::BoxCollider>();
        c.size = size;
        c.center = {0, size.y / 2, 0};
        c.isTrigger = trigger;
        return c;
    }
    // Everything the player sees standing up is solid to the bus: a box round its footprint.
    void solid(GameObject& g, glm::vec3 size) {
        // Listing the object in `solids` is what sets this apart from a bare box(). Vehicles,
        // trains and the closing barrier use box() alone and reach the caller through their own
        // lists.
        box(g, size, false);
        out_.solids.push_back(&g);
    }
    GameObject& triggerBox(const std::string& name, GameObject* parent, const Volume& v) {
        GameObject& g = node(name, parent, ground(v.pose.position), v.pose.heading);
        box(g, v.size, true);
        return g;
    }

    // Flat colours go through the palette so that static pieces can share a batch. Anything with a
    // texture, a shine, a glow or its own snow cover gets a separate material, as the palette
    // would drop those settings.
    void makeMaterials() {
        road_ = material({1, 1, 1, 1}, roadTexture());
        asphalt_ = material({1, 1, 1, 1}, asphaltTexture());
        pavement_ = material(look_.pavement, slabTexture());  // its own, to keep its snow cover
        kerb_ = palette_.add(look_.kerb);
        bank_ = palette_.add(look_.bank);
        water_ = material({1, 1, 1, 1}, waterTexture());
        track_ = material({1, 1, 1, 1}, trackTexture());
        rail_ = material({0.55f, 0.55f, 0.58f, 1});
        stripes_ = material({1, 1, 1, 1}, stripeTexture());
        metal_ = material({0.35f, 0.36f, 0.38f, 1});
        glass_ = material({0.55f, 0.70f, 0.78f, 1});
        trunk_ = palette_.add({0.38f, 0.26f, 0.16f, 1});
        bayPaint_ = unlit({0.98f, 0.82f, 0.10f, 1});
        // Paint only where the letters are: the board is clear, so the road shows between them.
        bayWords_ = unlit({1, 1, 1, 0.99f});
        bayWords_->mainTexture =
            paintSign("BUS STOP", 256, 64, {.ink = {0.98f, 0.82f, 0.10f, 1}, .board = {0, 0, 0, 0}, .margin = 2});
        ringPaint_ = unlit({0.20f, 0.95f, 0.35f, 1});
        arrowPaint_ = unlit({0.98f, 0.86f, 0.12f, 1});
        warnWords_ = unlit({1, 1, 1, 0.99f});
        warnWords_->mainTexture = paintSign(engine::tr("SLOW"), 256, 64,
                                            {.ink = {1.00f, 0.55f, 0.05f, 1}, .board = {0, 0, 0, 0}, .margin = 2});
        lampRed_ = unlit({1.0f, 0.12f, 0.08f, 1});
        dark_ = palette_.add({0.06f, 0.06f, 0.07f, 1});
        lantern_ = material({1.0f, 0.96f, 0.82f, 1});
        lantern_->name = "LampHead";
        lantern_->emission = {0.25f, 0.23f, 0.18f};  // frosted glass by day
        lantern_->nightEmission = {1.0f, 0.88f, 0.62f};
        // The same object as the material on the lamp heads, not a copy, so a change made through
        // the result shows on all of them. This works because `lantern_` is not listed in the
        // palette and pin() leaves it in place.
        out_.lampGlow = lantern_;
        frame_ = palette_.add({0.93f, 0.92f, 0.88f, 1});
        markWhite_ = palette_.add({0.95f, 0.95f, 0.93f, 1});
        pane_ = material({0.28f, 0.38f, 0.48f, 1});
        pane_->roughness = 0.1f;
        pane_->specular = 0.8f;
        // Some rooms have the light on at dusk; shop windows always do.
        litPane_ = std::make_shared<engine::Material>(*pane_);
        // Copied after the roughness and specular are set, so a lit pane matches a dark one except
        // for its glow at night.
        litPane_->nightEmission = {0.85f, 0.65f, 0.35f};
        door_ = palette_.add({0.30f, 0.20f, 0.14f, 1});
        trim_ = palette_.add(look_.roofTrim);
        chimney_ = palette_.add({0.50f, 0.27f, 0.20f, 1});
        shutter_ = material({0.85f, 0.88f, 0.92f, 1}, shutterTexture());
        for (glm::vec4 c : {glm::vec4(0.75f, 0.15f, 0.15f, 1), glm::vec4(0.15f, 0.45f, 0.30f, 1),
                            glm::vec4(0.20f, 0.30f, 0.60f, 1), glm::vec4(0.85f, 0.60f, 0.15f, 1)})
            awnings_.push_back(palette_.add(c));
        shopSigns_ = material({1, 1, 1, 1}, shopSignAtlas());
        road_->roughness = asphalt_->roughness = 0.9f;
        road_->specular = asphalt_->specular = 0.08f;
        road_->snowCover = asphalt_->snowCover = 0.25f;  // the traffic keeps the road and its lanes clear
        pavement_->snowCover = 0.6f;                     // trodden, while the kerbs and verges stay white
        water_->water = true;
        metal_->roughness = rail_->roughness = 0.35f;
        metal_->specular = rail_->specular = 0.7f;
        glass_->roughness = 0.08f;
        glass_->specular = 0.9f;
        // See-through, so the waiting passenger and the door view are never hidden behind it.
        shelterGlass_ = material({0.62f, 0.78f, 0.86f, 0.35f});
        shelterGlass_->roughness = 0.08f;
        shelterGlass_->specular = 0.9f;
        for (auto& c : look_.walls) walls_.push_back(palette_.add(c));
        for (auto& c : look_.roofs) roofs_.push_back(palette_.add(c));
        for (auto& c : look_.crowns) crowns_.push_back(palette_.add(c));
        // Must stay last, after the walls, roofs and crowns are added. With the present tables at
        // most 25 of the 64 slots are taken: 9 single colours, 4 awnings and up to 12 from the
        // town.
        palette_.finish();
    }

    // ---- ground: one plane and one collider reaching past everything the level places
    void groundAndBounds() {
        // Starts inside out, lowest at the largest float and highest at its negative, so the first
        // point sets both corners. One road from (0,0) to (100,0), 8 wide, gives (-8,-8) to
        // (108,8).
        lo_ = glm::vec2(std::numeric_limits<float>::max());
        hi_ = -lo_;
        auto grow = [&](glm::vec2 p, float r) {
            lo_ = glm::min(lo_, p - r);
            hi_ = glm::max(hi_, p + r);
        };
        for (const Road& r : L_.roads)
            for (glm::vec2 p : r.line.points()) grow(p, r.width);
        // Half the diagonal covers the rectangle at any heading, so the rotation need not be
        // worked out.
        for (const Water& w : L_.water) grow(w.pose.position, 0.5f * glm::length(w.size));
        for (const Train& t : L_.trains) {
            // The track is drawn 25 past each end of the run, so a margin of 30 takes it in.
            grow(t.start, 30);
            grow(t.end, 30);
        }
        for (const Patrol& p : L_.traffic)
            for (glm::vec2 q : p.waypoints) grow(q, 5);
        // The hedge is laid from the tight extent, so this comes before the corners are pushed
        // out. Afterwards `lo_` and `hi_` describe the ground plane, and the scenery tests measure
        // their margin of 20 from that wider box.
        hedges(lo_ - kBoundsMargin, hi_ + kBoundsMargin);
        lo_ -= 120.0f;
        hi_ += 120.0f;
        glm::vec2 size = hi_ - lo_, mid = (lo_ + hi_) * 0.5f;
        prop("Ground", statics_, ground(mid), 0, plane(size, size / 6.0f),
             material({1, 1, 1, 1}, groundTexture(look_.snow)));
        // The drivable surface is level with the road; the grass lies a little lower, unseen.
        GameObject& c = node("GroundCollider", statics_, ground(mid, kDriveY - 1.0f));
        // The box is 1 high and stands on an origin at kDriveY - 1, which puts its top exactly at
        // kDriveY.
        box(c, {size.x, 1.0f, size.y}, false);
    }

    // The play area's edge: a hedge the bus cannot cross, a little way out from everything the
    // level places, so the town never opens onto an endless field.
    static constexpr float kBoundsMargin = 40.0f;
    void hedges(glm::vec2 lo, glm::vec2 hi) {
        GameObject* group = &s_.create("Bounds", statics_);
        MaterialPtr leaves = crowns_.front();
        glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
        const float thick = 1.2f, tall = 1.8f;
        struct Side {
            glm::vec2 at;
            glm::vec3 extent;
        };
        // Each side is longer than the edge by one thickness, 0.6 past each corner, so
        // neighbouring hedges overlap there and leave no notch to slip through.
        const Side sides[] = {{{mid.x, lo.y}, {size.x + thick, tall, thick}},
                              {{mid.x, hi.y}, {size.x + thick, tall, thick}},
                              {{lo.x, mid.y}, {thick, tall, size.y + thick}},
                              {{hi.x, mid.y}, {thick, tall, size.y + thick}}};
        for (const Side& e : sides) {
            GameObject& g = prop("Bound", group, ground(e.at), 0, box(e.extent), leaves);
            solid(g, e.extent);
        }
    }

    // ---- roads: surface, pavement, kerbs, patches over bends and junctions
    bool onOtherSurface(glm::vec2 p, std::size_t road, std::size_t seg) const {
        // Tells whether `p` lies on the asphalt of any segment but the one named, with 0.3 to
        // spare. Other segments of the same road count too, which is what breaks the kerb inside a
        // bend as well as at a junction.
        for (std::size_t r = 0; r < L_.roads.size(); ++r) {
            const auto& pts = L_.roads[r].line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                if (r == road && i == seg) continue;
                if (segmentDistance(p, pts[i], pts[i + 1]) < L_.roads[r].width / 2 + 0.3f) return true;
            }
        }
        return false;
    }

    void patch(glm::vec2 at, float radius) {
        prop("Patch", statics_, ground(at, kPatchY - 0.01f), 0, cylinder(radius, 0.02f, 24), asphalt_);
        // The disc is also a keep-out circle for the scenery. The radius stored is that of the
        // asphalt alone, so tests that care about the pavement round it add that width themselves.
        patches_.push_back({at, radius});
    }

    void roads() {
        for (std::size_t r = 0; r < L_.roads.size(); ++r) {
            const Road& road = L_.roads[r];
            const auto& pts = road.line.points();
            GameObject* group = &s_.create("Road " + road.name, statics_);
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                glm::vec2 a = pts[i], b = pts[i + 1], mid = (a + b) * 0.5f, d = glm::normalize(b - a);
                float len = glm::length(b - a), h = headingOf(d);
                // The texture repeats once per kMarkPeriod of length, so the painted marks keep
                // their size however long the segment is. Neighbouring points of a road must
                // differ, or there is no direction to normalise.
                prop("Surface", group, ground(mid, kRoadY), h, plane({road.width, len}, {1, len / kMarkPeriod}), road_);
                glm::vec2 paved{road.width + 2 * kPavementWidth, len};
                prop("Pavement", group, ground(mid, kPavementY), h, plane(paved, paved / 2.0f), pavement_);
                kerbs(group, r, i, a, d, len, road.width);
            }
            for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
                glm::vec2 a = glm::normalize(pts[i] - pts[i - 1]), b = glm::normalize(pts[i + 1] - pts[i]);
                // Half the angle of the turn. The clamp matters on a straight joint, where
                // rounding can push the dot product just past 1 and acos would give NaN. The
                // radius then reaches the outer corner where the two edges meet: a road 8 wide
                // turning 90 degrees needs 4 / cos 45 = 5.66. At 150 degrees the same sum gives
                // about 15.5, and the min holds it to 8.
                float half = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) / 2;
                float radius = std::min(road.width, road.width / 2 / std::cos(half));
                patch(pts[i], radius);
                prop("PavementCorner", group, ground(pts[i], kPavementY - 0.01f), 0,
                     cylinder(radius + kPavementWidth, 0.02f, 24), pavement_);
            }
        }
        // Junctions: where centre lines cross, or a road ends on another one.
        for (std::size_t r = 0; r < L_.roads.size(); ++r)
            for (std::size_t q = 0; q < L_.roads.size(); ++q) {
                if (q == r) continue;
                const Road &A = L_.roads[r], &B = L_.roads[q];
                // Slightly more than half the diagonal of a square crossing, so the disc covers
                // its corners: for two roads 8 wide the corner is 5.66 from the centre and the
                // radius is 5.76.
                float radius = std::max(A.width, B.width) * 0.72f;
                const auto &pa = A.line.points(), &pb = B.line.points();
                for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
                    // A crossing is the same seen from either road, so each pair is tested once.
                    // Whether B ends on A is a one-sided question, so the test below runs for both
                    // orders of the pair.
                    if (q > r)
                        for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
                            glm::vec2 at;
                            if (segmentsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], at)) patch(at, radius);
                        }
                    for (int e = 0; e < 2; ++e) {
                        glm::vec2 end = e ? pb.back() : pb.front();
                        float off = segmentDistance(end, pa[i], pa[i + 1]);
                        if (off >= A.width / 2 + 0.5f) continue;
                        patch(end, radius);
                        // An end can lie close to two segments of A at a bend, or to more than one
                        // road. The set lets the first match paint the line and skips the rest, so
                        // a mouth is not painted twice.
                        if (!givenWay_.insert({q, e}).second) continue;
                        // Points along B towards the end in question, from the neighbouring point
                        // outwards. This needs at least two points in B.
                        glm::vec2 into = glm::normalize(e ? end - pb[pb.size() - 2] : end - pb[1]);
                        giveWay(B, end - into * (A.width / 2 - off + 0.8f), into);
                    }
                }
            }
    }

    // A road that ends on another gives way: a dashed line across its lane at the mouth, and a
    // short solid centre line leading up to it.
    void giveWay(const Road& road, glm::vec2 at, glm::vec2 into) {
        GameObject* group = &s_.create("GiveWay " + road.name, statics_);
        float h = headingOf(into), half = road.width / 2;
        // Dashes run from the centre line to the right-hand edge only, the lane that arrives at
        // the junction. On a road 8 wide they sit at 0.35, 1.25, 2.15 and 3.05; the next, at 3.95,
        // would poke past the edge.
        for (float x = 0.35f; x + 0.25f < half; x += 0.9f)
            prop("GiveWayDash", group, ground(at + rightOf(into) * x, kMarkY), h, plane({0.55f, 0.3f}), markWhite_);
        prop("CentreLine", group, ground(at - into * 4.0f, kMarkY), h, plane({0.15f, 8.0f}), markWhite_);
    }

    void kerbs(GameObject* group, std::size_t road, std::size_t seg, glm::vec2 a, glm::vec2 d, float len, float width) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec2 off = rightOf(d) * (side * (width / 2 + 0.12f));
            float runStart = -1;
            for (float t = 0; t <= len + 0.01f; t += 1.0f) {
                // The kerb line is sampled in steps of 1, at the middle of each step, and
                // neighbouring free steps grow into one box. If steps 0 to 3 are free and step 4
                // is covered, a single box 4 long is placed with its centre at 2.
                bool free = t < len && !onOtherSurface(a + d * (t + 0.5f) + off, road, seg);
                if (free && runStart < 0) runStart = t;
                if (!free && runStart >= 0) {
                    float from = runStart, to = std::min(t, len);
                    glm::vec2 c = a + d * ((from + to) / 2) + off;
                    if (to - from >= 1.0f)
                        prop("Kerb", group, ground(c, 0.0f), headingOf(d), box({0.25f, 0.16f, to - from}), kerb_);
                    runStart = -1;
                }
            }
        }
    }

    // The kerb box is centred at half its height; prop places its origin, so lift the mesh.
    static MeshPtr box(glm::vec3 size) {
        MeshPtr m = content::box(size);
        // Moving the vertices leaves the bounds stale, hence the recompute. It also edits the mesh
        // in place, so content::box must hand out one that nothing else holds. Inside this class a
        // plain box(size) means this version, standing on its origin; write content::box for one
        // centred on it.
        for (auto& v : m->vertices) v.position.y += size.y / 2;
        m->computeBounds();
        return m;
    }

    // ---- water, with a bank a little wider so the edge reads from a distance
    void water() {
        for (const Water& w : L_.water) {
            prop("Bank", statics_, ground(w.pose.position, kWaterY - 0.008f), w.pose.heading, plane(w.size + 3.0f),
                 bank_);
            GameObject& g = node("Water", out_.root, ground(w.pose.position, kWaterY), w.pose.heading);
            g.tag = game::tags::Water;
            draw(g, plane(w.size, w.size / 8.0f), water_, false);  // not static: its texture may scroll
            // A trigger, not a wall, so a body can enter the water and be noticed. It reaches from
            // 0.5 below the surface to 1.5 above it.
            auto& c = g.addComponent<engine::BoxCollider>();
            c.isTrigger = true;
            c.size = {w.size.x, 2.0f, w.size.y};
            c.center = {0, 0.5f, 0};
            out_.water.push_back(&g);
        }
    }

    // A post with the crossed boards and a bar of two red lamps, seen from both ways along the
    // road. The lamps that flash are drawn apart from the batched post: they switch on and off.
    void crossingPost(GameObject* track, glm::vec2 p, float h, TrainObjects& o) {
        GameObject& post = prop("CrossingPost", track, ground(p), h, box({0.15f, 3.2f, 0.15f}), metal_);
        solid(post, {0.2f, 3.2f, 0.2f});
        for (float tilt : {-35.0f, 35.0f}) {
            GameObject& board = node("Crossbuck", &post, {0, 3.0f, 0});
            board.transform.localRotation = glm::angleAxis(glm::radians(tilt), glm::vec3(0, 0, 1));
            draw(board, content::box({1.3f, 0.22f, 0.05f}), stripes_, true);
        }
        draw(node("LampBar", &post, {0, 2.2f, 0}), content::box({1.3f, 0.5f, 0.1f}), dark_, true);
        // Placed at the same spot and heading as the post, so the same x offsets put each lamp
        // inside its hood. It hangs from the root rather than the track because the lamps are not
        // static. The spheres, 0.18 in radius, stand out on both faces of a hood 0.16 thick.
        GameObject* lit = &node("CrossingLamps", out_.root, ground(p), h);
        for (float x : {-0.38f, 0.38f}) {
            draw(node("LampHood", &post, {x, 2.2f, 0}), cylinder(0.25f, 0.16f, 12), dark_, true)
                .gameObject()
                .transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
            auto& r = draw(node("Lamp", lit, {x, 2.2f, 0}), sphere(0.18f, 6, 10), lampRed_, false);
            // Lamps start dark. Those on the left of each post go into one list and those on the
            // right into the other, gathered over all posts of this railway, so a caller can flash
            // the two sides in turn.
            r.enabled = false;
            (x < 0 ? o.lampsA : o.lampsB).push_back(&r);
        }
    }

    // ---- railways: track bed and rails past both ends, crossing posts, the hidden train
    void railways() {
        for (std::size_t k = 0; k < L_.trains.size(); ++k) {
            const Train& t = L_.trains[k];
            TrainObjects o;
            glm::vec2 d = glm::normalize(t.end - t.start);
            // The bed and rails run 25 past both ends, so the train does not start or stop where
            // the track does. Crossings are looked for on this longer line, and the scenery keeps
            // clear of it as well. Start and end must differ for the direction to exist.
            glm::vec2 a = t.start - d * 25.0f, b = t.end + d * 25.0f, mid = (a + b) * 0.5f;
            float len = glm::length(b - a), h = headingOf(d);
            GameObject* track = &s_.create("Railway " + std::to_string(k + 1), statics_);
            prop("Bed", track, ground(mid, kPatchY + 0.005f), h, plane({2.8f, len}, {1, len}), track_);
            for (float side : {-0.72f, 0.72f})
                prop("Rail", track, ground(mid + rightOf(d) * side, kPatchY), h, box({0.08f, 0.1f, len}), rail_);
            tracks_.push_back({a, b});
            // Warning posts where the railway crosses a road, on both sides of the road.
            for (const Road& r : L_.roads) {
                const auto& pts = r.line.points();
                for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                    glm::vec2 at;
                    if (!segmentsCross(a, b, pts[i], pts[i + 1], at)) continue;
                    glm::vec2 rd = glm::normalize(pts[i + 1] - pts[i]);
                    for (float side : {-1.0f, 1.0f}) {
                        // Gives each direction of traffic a post on its own right, 3 before the
                        // rails. On a road 8 wide one stands 5.2 to the right and 3 short of the
                        // crossing, the other 5.2 to the left and 3 beyond it.
                        glm::vec2 p = at + rightOf(rd) * (side * (r.width / 2 + 1.2f)) - rd * (side * 3.0f);
                        crossingPost(track, p, headingOf(rd), o);
                    }
                }
            }

            // One gap fewer than there are cars: three cars make 36 + 1.2 = 37.2. The collider is
            // centred on the train's origin, so it is the middle of the train, not its nose, that
            // sits at the start point.
            float carLen = 12.0f, gap = 0.6f, total = t.cars * carLen + (t.cars - 1) * gap;
            o.train = &node("Train", out_.root, ground(t.start), h);
            o.train->tag = game::tags::MovingCar;
            auto& rb = o.train->addComponent<engine::Rigidbody>();
            rb.mass = 40000.0f;
            rb.setKinematic(true);
            box(*o.train, {3.1f, 3.8f, total}, false);
            drawTrain(s_, *o.train, t.cars, carLen, gap);
            // Built in full but switched off, so nothing has to be created when the train is due.
            // The copy stored below carries the lamp lists filled in the crossing loop, so it has
            // to be pushed last.
            o.train->setActive(false);
            o.end = &node("TrainEnd", out_.root, ground(t.end), h);
            o.trigger = &triggerBox("TrainTrigger", out_.root, t.trigger);
            out_.trains.push_back(o);
        }
    }

    // ---- the route: start, stage objects with their markers, warnings, respawns, barriers
    void route() {
        const Road& rr = L_.routeRoad();
        out_.startMarker = &node("StartCube", out_.root, ground(L_.start.position, kDriveY + 0.2f), L_.start.heading);
        out_.route = &s_.create("Route", out_.root);
        // Checkpoints and stations are kept in separate lists, so each records its index here to
        // recover its place in the route. `out_.stages` holds both kinds in level order. Anything
        // that is not a checkpoint is built as a station.
        for (std::size_t i = 0; i < L_.stages.size(); ++i) {
            const Stage& st = L_.stages[i];
            if (st.kind == StageKind::Checkpoint) checkpoint(int(i), st);
            else station(int(i), st, rr);
        }
        for (std::size_t i = 0; i < L_.warnings.size(); ++i) {
            const Volume& v = L_.warnings[i];
            GameObject& g = triggerBox("Warning " + std::to_string(i + 1), out_.root, v);
            // The marker is a word on the road near the volume's far end, lit while the bus is
            // inside: read from the driver's seat, and nothing floating over the street.
            glm::vec2 ahead = v.pose.position + headingDir(v.pose.heading) * (v.size.z / 2 - 3.0f);
            GameObject& marker = node("Marker", &g, {0, 0, 0});
            // `ahead` is a world position while the marker is a child of the rotated trigger, so
            // it is set through setPosition. For a volume 20 long the word lies 7 ahead of the
            // centre, 3 short of the far end.
            marker.transform.setPosition(ground(ahead, kMarkY + 0.01f));
            // Stretched along the road, as road words are, so they read from a low seat.
            draw(marker, plane({std::min(v.size.x - 1.0f, 5.0f), 4.5f}), warnWords_, false).enabled = false;
            out_.warnings.push_back(&g);
        }
        for (std::size_t i = 0; i < L_.respawns.size(); ++i) {
            const Respawn& r = L_.respawns[i];
            RespawnObjects o;
            o.trigger = &triggerBox("Respawn " + std::to_string(i + 1), out_.root, r.trigger);
            o.point = &node("RespawnPoint " + std::to_string(i + 1), out_.root,
                            ground(r.point.position, kDriveY + 0.2f), r.point.heading);
            out_.respawns.push_back(o);
        }
        for (std::size_t i = 0; i < L_.barriers.size(); ++i) {
            const Barrier& b = L_.barriers[i];
            BarrierObjects o;
            o.barrier = &node("Barrier " + std::to_string(i + 1), out_.root, ground(b.pose.position), b.pose.heading);
            GameObject& boom = node("Boom", o.barrier, {0, 1.0f, 0});
            // Not static, so the boom is free to move. For a barrier of width 6 it reaches 3.5 to
            // each side, and the inner faces of the posts stand at 3.625, so it passes between
            // them.
            draw(boom, content::box({b.width + 1.0f, 0.25f, 0.25f}), stripes_, false);
            box(*o.barrier, {b.width + 1.0f, 2.0f, 0.6f}, false);
            glm::vec2 d = headingDir(b.pose.heading);
            for (float side : {-1.0f, 1.0f})
                solid(
                    prop("BarrierPost", statics_, ground(b.pose.position + rightOf(d) * (side * (b.width / 2 + 0.8f))),
                         b.pose.heading, box({0.35f, 1.3f, 0.35f}), metal_),
                    {0.35f, 1.3f, 0.35f});
            o.trigger = &triggerBox("BarrierTrigger " + std::to_string(i + 1), out_.root, b.trigger);
            out_.barriers.push_back(o);
        }
    }

    void checkpoint(int index, const Stage& st) {
        CheckpointObjects o;
        o.stage = index;
        GameObject& g = node("Stage " + std::to_string(index + 1) + " " + st.name, out_.route,
                             ground(st.trigger.pose.position), st.trigger.pose.heading);
        // The trigger sits on the stage object itself and the visible parts hang under Marker, so
        // the marker can be hidden without losing the trigger.
        box(g, st.trigger.size, true);
        o.trigger = &g;
        o.marker = &node("Marker", &g, {0, 0, 0});
        float half = st.trigger.size.x / 2;
        for (float x : {-half, half}) {
            GameObject& post = node("Post", o.marker, {x, 0, 0});
            draw(post, box({0.3f, 5.0f, 0.3f}), arrowPaint_, false);
        }
        GameObject& banner = node("Banner", o.marker, {0, 4.8f, 0});
        draw(banner, content::box({2 * half, 0.6f, 0.1f}), ringPaint_, false);
        GameObject& paint = node("RoadArrow", o.marker, {0, kMarkY, -6.0f});
        draw(paint, arrow(5.0f, 2.6f), arrowPaint_, false);
        glm::vec2 ahead = st.trigger.pose.position + headingDir(st.trigger.pose.heading) * 8.0f;
        // Kept under the root, apart from the marker, so it can be shown while the marker is
        // hidden. It floats 8 past the gate and 3 up, and starts switched off.
        o.passArrow =
            &node("PassArrow " + std::to_string(index + 1), out_.root, ground(ahead, 3.0f), st.trigger.pose.heading);
        draw(*o.passArrow, arrow(6.0f, 3.5f), ringPaint_, false);
        o.passArrow->setActive(false);
        out_.stages.push_back(&g);
        out_.checkpoints.push_back(o);
    }

    void station(int index, const Stage& st, const Road& rr) {
        StationObjects o;
        o.stage = index;
        GameObject& g = s_.create("Stage " + std::to_string(index + 1) + " " + st.name, out_.route);
        o.stageObject = &g;
        float h = st.stop.heading;
        // `side` points from the lane towards the kerb on whichever side the stop lies. Offsets
        // along +side lead onto the pavement, and a heading taken from -side faces the road.
        glm::vec2 fwd = headingDir(h), side = rightOf(fwd) * (st.side == Side::Right ? 1.0f : -1.0f);
        glm::vec2 stop = st.stop.position;
        o.stopPoint = &node("StopPoint", &g, ground(stop, kDriveY), h);
        o.ring = &node("Ring", &g, ground(stop, kMarkY), h);
        o.ring->tag = "Ring";
        // The 2.4 cancels the second radius given to ring() below, so the ring stretches to
        // kBayHalfLength along the lane and to 3 across it.
        o.ring->transform.localScale = {1.25f, 1.0f, kBayHalfLength / 2.4f};
        draw(*o.ring, ring(2.0f, 2.4f, 0.0f, 40), ringPaint_, false);
        o.direction = &node("Direction", &g, ground(stop - fwd * (kBayHalfLength + 7.0f), kMarkY), h);
        draw(*o.direction, arrow(4.5f, 2.4f), arrowPaint_, false);
        glm::vec3 sensor{rr.width / 2 + 1.0f, 3.0f, kSensorLength};
        // Puts the outer face of each sensor level with the end of the bay. With a half length of
        // 8 and a sensor 2 long, the centre would sit at 7 and the box would cover 6 to 8. Front
        // and back are mirror images about the stop point.
        float reach = kBayHalfLength - kSensorLength / 2;
        o.frontSensor = &node("FrontSensor", &g, ground(stop + fwd * reach), h);
        box(*o.frontSensor, sensor, true);
        o.backSensor = &node("BackSensor", &g, ground(stop - fwd * reach), h);
        box(*o.backSensor, sensor, true);
        o.waitPoint = &node("WaitPoint", &g, ground(st.kerb + side * 1.4f - fwd * 1.0f, kPavementY), headingOf(-side));
        o.dropPoint = &node("DropPoint", &g, ground(st.kerb + side * 1.6f + fwd * 16.0f, kPavementY), h);
        o.passengers = &s_.create("Passengers", &g);

        // Bay lines: the kerb edge already has the white line; paint the other three sides.
        glm::vec2 laneMid = stop, outer = stop - side * (rr.width / 4 - 0.15f);
        // The lane is taken as half the road, with the stop point in its middle. On a road 8 wide
        // the end lines are 3.6 long, and the long line lies 1.85 from the stop, just short of the
        // centre line at 2.
        for (float end : {-1.0f, 1.0f})
            prop("BayLine", statics_, ground(laneMid + fwd * (end * kBayHalfLength), kMarkY), h,
                 plane({rr.width / 2 - 0.4f, 0.25f}), bayPaint_);
        prop("BayLine", statics_, ground(outer, kMarkY), h, plane({0.25f, 2 * kBayHalfLength}), bayPaint_);
        // Read from the driver's seat on the way in: the words lie across the lane near the bay's end.
        glm::vec2 words = laneMid + fwd * (kBayHalfLength - 2.2f);
        prop("BayWords", statics_, ground(words, kMarkY), h, plane({rr.width / 2 - 1.2f, 1.5f}), bayWords_);

        // Shelter at the back of the pavement, facing the road.
        o.shelter =
            &node("Shelter " + st.name, statics_, ground(st.kerb + side * (kPavementWidth - 0.7f)), headingOf(-side));
        // Positions are in the shelter's own frame, where +Z faces the road, so a negative z is
        // the side away from it. Sizes are centred on the position given, so a wall 2.3 high sits
        // at 1.15.
        auto part = [&](const char* name, glm::vec3 local, glm::vec3 size, MaterialPtr m) {
            prop(name, o.shelter, local, 0, content::box(size), std::move(m));
        };
        part("BackWall", {0, 1.15f, -0.6f}, {4.2f, 2.3f, 0.1f}, shelterGlass_);
        part("Roof", {0, 2.4f, 0}, {4.6f, 0.12f, 1.6f}, metal_);
        part("SideL", {-2.1f, 1.15f, 0}, {0.08f, 2.3f, 1.3f}, shelterGlass_);
        part("SideR", {2.1f, 1.15f, 0}, {0.08f, 2.3f, 1.3f}, shelterGlass_);
        part("Bench", {0, 0.45f, -0.3f}, {3.0f, 0.1f, 0.45f}, trunk_);
        nameBoard(*o.shelter, st.name);
        // One box for the whole shelter, up to the top of the roof at 2.4 + 0.06. The separate
        // parts have no colliders of their own.
        solid(*o.shelter, {4.6f, 2.46f, 1.6f});
        glm::vec2 signAt = st.kerb + side * 0.5f + fwd * (kBayHalfLength - 1.0f);
        solid(prop("StopSignPost", statics_, ground(signAt), h, box({0.1f, 2.8f, 0.1f}), metal_), {0.14f, 2.8f, 0.14f});
        prop("StopSign", statics_, ground(signAt, 2.7f), headingOf(-side), content::box({0.7f, 0.7f, 0.06f}),
             bayPaint_);
        // Reserves the stop before any scenery is placed. Centred 6 ahead with a radius of 14, it
        // covers the kerb from 8 behind the stop to 20 beyond, which takes in the drop point 16
        // ahead.
        occupied_.push_back({st.kerb + fwd * 6.0f, 14.0f});

        out_.stages.push_back(&g);
        out_.stations.push_back(o);
    }

    // The station's name along the front of the shelter roof, readable from the bus lane. Its
    // own material (named after the station), so each stop's lettering is its own texture.
    void nameBoard(GameObject& shelter, const std::string& name) {
        SignStyle style{.ink = {1, 1, 1, 1}, .board = {0.10f, 0.22f, 0.45f, 1}, .margin = 6};
        auto paint = material({1, 1, 1, 1}, paintSign(name, 320, 40, style));
        paint->name = name;
        // Pixel rows run top down, texture v bottom up.
        paint->mainTextureScale = {1, -1};
        // Together with the scale this turns v into 1 - v. Without the offset the flipped values
        // would run from 0 to -1, outside the image.
        paint->mainTextureOffset = {0, 1};
        prop("StationSign", &shelter, {0, 2.72f, 0.55f}, 0, content::box({3.6f, 0.45f, 0.08f}), paint);
        prop("SignFrame", &shelter, {0, 2.72f, 0.5f}, 0, content::box({3.75f, 0.55f, 0.04f}), metal_);
    }

    // ---- scripted traffic: a body at the first waypoint and the waypoint objects
    void traffic() {
        for (std::size_t k = 0; k < L_.traffic.size(); ++k) {
            const Patrol& p = L_.traffic[k];
            PatrolObjects o;
            o.speed = p.speed;
            GameObject* group = &s_.create("Traffic " + std::to_string(k + 1), out_.root);
            for (std::size_t i = 0; i < p.waypoints.size(); ++i)
                o.waypoints.push_back(&node("Waypoint " + std::to_string(i + 1), group, ground(p.waypoints[i])));
            // The body faces along the first leg. A patrol with a single waypoint has no leg and
            // takes heading 0, but it must have at least one, as the body is placed there. The
            // first two must not coincide.
            float h = p.waypoints.size() > 1 ? headingOf(glm::normalize(p.waypoints[1] - p.waypoints[0])) : 0.0f;
            o.body = &vehicle(p.kind, group, p.waypoints[0], h);
            out_.traffic.push_back(o);
        }
    }

    // Builds the physics body, the visible figure or vehicle, and a looping clip named Move. The
    // body is kinematic, so it goes where it is put and forces do not push it. Either branch takes
    // exactly one draw from `rng_`, so changing a patrol from one kind to another leaves the
    // scenery where it was.
    GameObject& vehicle(VehicleKind kind, GameObject* parent, glm::vec2 at, float h) {
        GameObject& v = node(toString(kind), parent, ground(at), h);
        auto& rb = v.addComponent<engine::Rigidbody>();
        rb.setKinematic(true);
        auto& anim = v.addComponent<engine::Animator>();
        if (kind == VehicleKind::Pedestrian) {
            v.tag = game::tags::MovingPerson;
            rb.mass = 70.0f;
            auto& cap = v.addComponent<engine::CapsuleCollider>();
            // The centre is half the height, 0.875, so the feet rest on the object's origin.
            cap.radius = 0.3f;
            cap.height = 1.75f;
            cap.center = {0, 0.875f, 0};
            // Numbers past any station's, so a walker never dresses like the passenger it passes.
            PassengerFigure f = buildFigure(s_, "Figure", &v, passengerLook(100u + unsigned(rng_.pick(1000))));
            anim.clips["Move"] = walkCycle(f);
            anim.play("Move");
            return v;
        } else {
            v.tag = game::tags::MovingCar;
            // The same size feeds the collider and the drawn body, so what is seen and what is hit
            // agree. A kind that is neither car nor van falls through to the largest size and the
            // heaviest mass.
            glm::vec3 size = kind == VehicleKind::Car   ? glm::vec3(1.8f, 1.45f, 4.2f)
                             : kind == VehicleKind::Van ? glm::vec3(2.0f, 2.3f, 5.2f)
                                                        : glm::vec3(2.5f, 3.3f, 8.5f);
            rb.mass = kind == VehicleKind::Car ? 1300.0f : kind == VehicleKind::Van ? 2500.0f : 9000.0f;
            box(v, size, false);
            static const glm::vec4 kPaints[] = {{0.8f, 0.1f, 0.1f, 1},    {0.1f, 0.3f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1},
                                                {0.15f, 0.15f, 0.15f, 1}, {0.9f, 0.6f, 0.1f, 1}, {0.2f, 0.5f, 0.3f, 1}};
            // One draw from the level's seed, as before, so the scenery after it stays where it was.
            int pick = rng_.pick(6);
            drawVehicle(s_, v, carBody(kind, pick), size, kPaints[pick]);
        }
        // A gentle bob, so the animation freeze after a crash is visible.
        engine::AnimationClip clip;
        clip.length = 0.4;
        clip.loop = true;
        // Relies on drawVehicle making the painted body its first child, and on nothing adding a
        // child before it. Otherwise the bob would move some other part.
        GameObject* target = v.children().front();
        float base = target->transform.localPosition.y;
        // The height rises from `base` to 0.01 at t = 0.2 and is back at t = 0.4, where the clip
        // repeats, so the loop has no jump. The lambda holds a plain pointer, so the clip must not
        // be sampled after the body is gone.
        clip.sample = [target, base](GameObject&, double t) {
            target->transform.localPosition.y = base + 0.01f * float(std::abs(std::sin(t * 3.14159265 / 0.4)));
        };
        anim.clips["Move"] = clip;
        anim.play("Move");
        return v;
    }

    // ---- scenery: houses or warehouses, trees and lamps along every road, from the seed
    // Room for an object of this radius: off the roads and their pavements (plus `roadMargin`),
    // out of the water and off the railways, and clear of everything placed so far.
    bool clear(glm::vec2 p, float radius, float roadMargin = kPavementWidth + 0.5f) const {
        // The box is the widened ground, so nothing stands within 20 of its edge. Before
        // groundAndBounds() has run this test would mean nothing.
        if (p.x - radius < lo_.x + 20 || p.y - radius < lo_.y + 20 || p.x + radius > hi_.x - 20 ||
            p.y + radius > hi_.y - 20)
            return false;
        for (const Road& r : L_.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                if (segmentDistance(p, pts[i], pts[i + 1]) < r.width / 2 + roadMargin + radius) return false;
        }
        for (const Water& w : L_.water) {
            // Measures the offset in the water's own frame, so a rotated pond is tested as the
            // rectangle it is. The 1.5 matches the strip of bank that water() adds on each side.
            glm::vec2 along = headingDir(w.pose.heading), d = p - w.pose.position;
            if (std::abs(glm::dot(d, rightOf(along))) < w.size.x / 2 + 1.5f + radius &&
                std::abs(glm::dot(d, along)) < w.size.y / 2 + 1.5f + radius)
                return false;
        }
        // The train is 3.1 wide, so keeping 4 from the track's centre line leaves about 2.45
        // beside it.
        for (auto& [a, b] : tracks_)
            if (segmentDistance(p, a, b) < 4.0f + radius) return false;
        for (auto& [c, r] : occupied_)
            if (glm::length(p - c) < r + radius) return false;
        for (auto& [c, r] : patches_)
            if (glm::length(p - c) < r + kPavementWidth + radius) return false;
        return true;
    }

    // Buildings are long along the road, so a circle round them would push them far back.
    bool footprintClear(glm::vec2 c, glm::vec2 facing, glm::vec2 half) const {
        // The circle round the footprint serves for the map edge and for other objects. Roads and
        // railways are measured against the true rectangle instead, which lets a long front stand
        // close to the street.
        float radius = glm::length(half);
        if (c.x - radius < lo_.x + 20 || c.y - radius < lo_.y + 20 || c.x + radius > hi_.x - 20 ||
            c.y + radius > hi_.y - 20)
            return false;
        for (const Road& r : L_.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                if (rectDistance(pts[i], pts[i + 1], c, facing, half) < r.width / 2 + kPavementWidth + 1.0f)
                    return false;
        }
        for (auto& [a, b] : tracks_)
            if (rectDistance(a, b, c, facing, half) < 4.0f) return false;
        glm::vec2 across = rightOf(facing);
        for (const Water& w : L_.water) {
            glm::vec2 along = headingDir(w.pose.heading);
            // Tries nine points of the footprint, its corners, mid-sides and centre, against the
            // water and its bank.
            for (float x : {-1.0f, 0.0f, 1.0f})
                for (float z : {-1.0f, 0.0f, 1.0f}) {
                    glm::vec2 d = c + across * (x * half.x) + facing * (z * half.y) - w.pose.position;
                    if (std::abs(glm::dot(d, rightOf(along))) < w.size.x / 2 + 1.5f &&
                        std::abs(glm::dot(d, along)) < w.size.y / 2 + 1.5f)
                        return false;
                }
        }
        return clearOfBuildings(c, radius);
    }

    // Walks each side of each road segment and places buildings, then trees, then lamps. What
    // comes first claims its ground, so a tree gives way to a house and not the reverse. The step
    // to the next building or tree is itself drawn from `rng_`, so a change to any of these ranges
    // moves everything placed after it.
    void scenery() {
        GameObject* group = &s_.create("Scenery", statics_);
        for (const Road& r : L_.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                glm::vec2 a = pts[i], d = glm::normalize(pts[i + 1] - a);
                float len = glm::length(pts[i + 1] - a);
                for (float side : {-1.0f, 1.0f}) {
                    glm::vec2 out = rightOf(d) * side;
                    for (float t = rng_.range(4, 12); t < len - 4; t += rng_.range(16, 26))
                        for (int row = 0; row < 2; ++row) building(group, a + d * t, out, r.width, row);
                    for (float t = rng_.range(2, 8); t < len - 2; t += rng_.range(9, 15))
                        if (rng_.unit() < (look_.snow ? 0.35f : 0.6f))
                            tree(group, a + d * t + out * (r.width / 2 + kPavementWidth + 1.6f));
                    // Lamps keep a fixed step and use no draws. The right side has them at 6, 36
                    // and 66 and the left at 21, 51 and 81, so they alternate every 15 along the
                    // street.
                    for (float t = side > 0 ? 6.0f : 21.0f; t < len - 3; t += 30.0f)
                        lamp(group, a + d * t, out, r.width);
                    for (float t = deco_.range(10, 30); t < len - 4; t += deco_.range(35, 60))
                        bench(group, a + d * t + out * (r.width / 2 + kPavementWidth + 0.7f), -out);
                }
            }
        }
    }

    void building(GameObject* group, glm::vec2 base, glm::vec2 out, float width, int row) {
        bool harbour = look_.snow;
        // The braces make the three draws happen in the order written, which a plain call would
        // not promise. They are taken before any test, so a rejected plot still uses them up.
        glm::vec3 size{rng_.range(8, harbour ? 18 : 13), rng_.range(harbour ? 6 : 5, harbour ? 15 : 8),
                       rng_.range(7, 12)};
        if (row == 1 && rng_.unit() < 0.4f) return;
        // Sets the front face 3 behind the pavement, whatever the depth. The second row's face is
        // 16 further back, and since no building is deeper than 12, at least 4 remains between the
        // rows.
        float offset = width / 2 + kPavementWidth + 3.0f + size.z / 2 + row * 16.0f;
        glm::vec2 c = base + out * offset;
        float radius = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
        if (!footprintClear(c, -out, {size.x / 2, size.z / 2})) return;
        // Recorded as a circle, so neighbours are judged by distance between centres: two
        // buildings 10 by 10 have a radius of 7.07 each and must stand about 14.1 apart.
        occupied_.push_back({c, radius});
        // The building's front (its local +Z) faces the road.
        float h = headingOf(-out);
        GameObject& g = node("Building", group, ground(c), h);
        MaterialPtr wall = walls_[std::size_t(rng_.pick(int(walls_.size())))];
        draw(g, box(size), wall, true);
        solid(g, size);
        MaterialPtr roof = roofs_[std::size_t(rng_.pick(int(roofs_.size())))];
        // The harbour test comes first and skips the draw, so this line uses a number from `rng_`
        // only in the other town. Reordering the condition would shift the harbour's whole layout.
        bool pitched = !harbour && rng_.unit() < 0.8f;
        if (pitched) pitchedRoof(g, size, wall, roof);
        else flatRoof(g, size, roof);
        // Only the front row shows its face to the road; the row behind gets windows alone.
        bool shop = row == 0 && !harbour && size.x >= 9.0f && deco_.unit() < 0.45f;
        if (harbour) warehouseFront(g, size);
        else if (shop) shopFront(g, size);
        else houseFront(g, size);
        // Warehouses and shops fill their own ground floor, so their windows begin one floor up. A
        // plain house starts at the ground and leaves one column free for its door.
        windowGrid(g, size, harbour ? 1 : shop ? 1 : 0);
        if (row == 0 && !harbour && !shop && deco_.unit() < 0.35f) gardenEdge(group, c, -out, size);
        out_.buildings.push_back(&g);
    }

    // Half the roofs run their ridge along the street, half turn a gable end to it.
    void pitchedRoof(GameObject& g, glm::vec3 size, const MaterialPtr& wall, const MaterialPtr& roof) {
        bool gableToStreet = deco_.unit() < 0.5f;
        // `span` is measured across the ridge and `length` along it. A house 10 wide and 8 deep
        // with its ridge along the street has a span of 8, and at a pitch of 30 degrees it rises 4
        // * tan 30 = 2.31. Turning the gable to the street swaps the two and rotates the top by 90
        // degrees, so the code below need not know which case it is.
        float span = gableToStreet ? size.x : size.z, length = gableToStreet ? size.z : size.x;
        float pitch = glm::radians(deco_.range(24.0f, 36.0f)), rise = span / 2 * std::tan(pitch);
        GameObject& top = node("Gable", &g, {0, size.y, 0}, gableToStreet ? 90.0f : 0.0f);
        draw(top, wedge({length, rise, span}), wall, true);
        for (float s : {-1.0f, 1.0f}) {
            GameObject& slab = node("Roof", &top, {0, rise / 2 + 0.1f, s * span / 4});
            // The sign tips each slab so that its outer edge is the low one. Its depth is half the
            // span measured along the slope, plus 0.4 of overlap, and the extra 0.6 of length
            // makes eaves of 0.3 at both gables.
            slab.transform.localRotation = glm::angleAxis(s * pitch, glm::vec3(1, 0, 0));
            draw(slab, content::box({length + 0.6f, 0.2f, span / 2 / std::cos(pitch) + 0.4f}), roof, true);
        }
        if (deco_.unit() < 0.7f) {
            float x = deco_.range(-0.3f, 0.3f) * length;
            // The foot starts at 0.6 of the rise, below the roof surface, which is at 0.7 of the
            // rise this far from the ridge, so no gap shows. The top comes out 1.2 above the ridge
            // at any pitch.
            draw(node("Chimney", &top, {x, rise * 0.6f, span * 0.15f}), box({0.6f, rise * 0.4f + 1.2f, 0.6f}), chimney_,
                 true);
        }
    }

    // Flat roofs: a parapet round the edge and plant boxes on top.
    void flatRoof(GameObject& g, glm::vec3 size, const MaterialPtr& roof) {
        draw(node("Roof", &g, {0, size.y, 0}), box({size.x + 0.4f, 0.3f, size.z + 0.4f}), roof, true);
        for (float s : {-1.0f, 1.0f}) {
            // These two run the full width and the side pair fits between them, so the corners
            // close without overlapping. They stand on the roof slab, which is 0.3 thick.
            draw(node("Parapet", &g, {0, size.y + 0.3f, s * (size.z / 2 + 0.1f)}), box({size.x + 0.4f, 0.5f, 0.2f}),
                 trim_, true);
            draw(node("Parapet", &g, {s * (size.x / 2 + 0.1f), size.y + 0.3f, 0}), box({0.2f, 0.5f, size.z}), trim_,
                 true);
        }
        int boxes = deco_.pick(3);
        for (int k = 0; k < boxes; ++k)
            draw(node("RoofBox", &g,
                      {deco_.range(-0.3f, 0.3f) * size.x, size.y + 0.3f, deco_.range(-0.3f, 0.2f) * size.z}),
                 box({deco_.range(1.2f, 2.5f), deco_.range(0.8f, 1.6f), deco_.range(1.2f, 2.0f)}), metal_, true);
    }

    // Columns of windows over every floor, the ground floor's left to the door or shop front
    // unless `skipFloors` is 0.
    void windowGrid(GameObject& g, glm::vec3 size, int skipFloors) {
        // A front 10 wide and 6 high gives 2 floors and int(9 / 2.4) = 3 columns, 3.33 apart,
        // centred at -3.33, 0 and 3.33. The max keeps at least one of each, which also keeps the
        // division by `cols` valid.
        int floors = std::max(1, int(size.y / 3.0f)), cols = std::max(1, int((size.x - 1.0f) / 2.4f));
        float pitch = size.x / float(cols), front = size.z / 2;
        int doorCol = cols / 2;
        for (int f = skipFloors; f < floors; ++f)
            for (int i = 0; i < cols; ++i) {
                if (f == 0 && i == doorCol) continue;
                glm::vec3 at{-size.x / 2 + pitch * (float(i) + 0.5f), 1.7f + 3.0f * float(f), front};
                // The frame and the pane stand 0.02 and 0.04 off the wall. In one plane they would
                // flicker against each other and against the wall.
                draw(node("WindowFrame", &g, at + glm::vec3(0, 0, 0.02f)), panel({1.3f, 1.5f}), frame_, true);
                draw(node("Window", &g, at + glm::vec3(0, 0.05f, 0.04f)), panel({1.05f, 1.2f}),
                     deco_.unit() < 0.4f ? litPane_ : pane_, true);
            }
    }

    void houseFront(GameObject& g, glm::vec3 size) {
        // Repeats the column sum of windowGrid(), because the door has to land in the column left
        // empty there. Change both together, or the door will cover a window. For a front 10 wide
        // this is column 1 of 3, at x = 0.
        int cols = std::max(1, int((size.x - 1.0f) / 2.4f));
        float x = -size.x / 2 + size.x / float(cols) * (float(cols / 2) + 0.5f), front = size.z / 2;
        draw(node("DoorFrame", &g, {x, 1.2f, front + 0.02f}), panel({1.4f, 2.4f}), frame_, true);
        draw(node("Door", &g, {x, 1.1f, front + 0.05f}), panel({1.1f, 2.2f}), door_, true);
        draw(node("Step", &g, {x, 0.1f, front + 0.3f}), content::box({1.6f, 0.2f, 0.6f}), kerb_, true);
        draw(node("Canopy", &g, {x, 2.55f, front + 0.4f}), content::box({1.8f, 0.12f, 0.8f}), trim_, true);
    }

    // A shop window across most of the ground floor under an awning, and the shop's name above.
    void shopFront(GameObject& g, glm::vec3 size) {
        float front = size.z / 2, w = size.x - 1.0f;
        draw(node("ShopFrame", &g, {0, 1.4f, front + 0.02f}), panel({w, 2.6f}), frame_, true);
        // For a front 10 wide, `w` is 9: the window covers -4.1 to 2.3 and the door 3.05 to 4.15,
        // both within the frame's 4.5 to each side. building() allows shops only from a width of
        // 9, so the window stays wide.
        draw(node("ShopWindow", &g, {-0.9f, 1.35f, front + 0.05f}), panel({w - 2.6f, 2.0f}), litPane_, true);
        draw(node("Door", &g, {w / 2 - 0.9f, 1.1f, front + 0.05f}), panel({1.1f, 2.2f}), pane_, true);
        GameObject& awning = node("Awning", &g, {0, 2.85f, front + 0.6f});
        awning.transform.localRotation = glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0));
        draw(awning, content::box({w, 0.08f, 1.3f}), awnings_[std::size_t(deco_.pick(int(awnings_.size())))], true);
        auto sign = panel({std::min(w, 6.0f), 0.6f});
        // Row 3 of 8 squeezes the face's v from 0..1 to 0.375..0.5. The sign's material is not in
        // the palette, so pin() does not overwrite these coordinates when the piece is drawn.
        int row = deco_.pick(kShopNames);
        // The atlas holds one name a row: the sign's face takes that row.
        for (auto& v : sign->vertices) v.uv.y = (float(row) + v.uv.y) / float(kShopNames);
        draw(node("ShopSign", &g, {0, 3.45f, front + 0.06f}), sign, shopSigns_, true);
    }

    // Harbour sheds: a roller door big enough for a lorry beside a small side door.
    void warehouseFront(GameObject& g, glm::vec3 size) {
        // The door takes 35 percent of the front up to a limit of 4: 2.8 on a shed 8 wide, and the
        // full 4 from about 11.4 on.
        float front = size.z / 2, dw = std::min(4.0f, size.x * 0.35f);
        float x = deco_.range(-0.2f, 0.2f) * size.x;
        draw(node("LoadingDoorFrame", &g, {x, 2.0f, front + 0.02f}), panel({dw + 0.4f, 4.0f}), trim_, true);
        draw(node("LoadingDoor", &g, {x, 1.9f, front + 0.05f}), panel({dw, 3.8f}, {1, 4}), shutter_, true);
        // The small door goes to the side with more wall left. On a shed 8 wide with the roller
        // door at 1.6, it lands at 1.6 - (1.4 + 1.5) = -1.3.
        float side = x > 0 ? -1.0f : 1.0f;
        draw(node("Door", &g, {x + side * (dw / 2 + 1.5f), 1.1f, front + 0.05f}), panel({1.0f, 2.2f}), door_, true);
    }

    // A hedge or a fence between the pavement and a house, open where the path meets the door.
    void gardenEdge(GameObject* group, glm::vec2 c, glm::vec2 facing, glm::vec3 size) {
        glm::vec2 across = rightOf(facing);
        glm::vec2 line = c + facing * (size.z / 2 + 1.8f);
        // The line stands 1.8 in front of the house, 1.2 from its own pavement, so its own
        // straight road lets it through. A refusal comes from another road or a bend nearby, and
        // happens before any number is drawn.
        for (const Road& r : L_.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                if (rectDistance(pts[i], pts[i + 1], line, facing, {size.x / 2, 0.4f}) <
                    r.width / 2 + kPavementWidth + 0.3f)
                    return;
        }
        bool hedge = deco_.unit() < 0.5f;
        // Two equal pieces leave an opening of 1.6 at the middle of the front. For a house 10 wide
        // each piece is 4.2 long and centred 2.9 from the middle.
        float gap = 1.6f, piece = size.x / 2 - gap / 2;
        for (float s : {-1.0f, 1.0f}) {
            glm::vec2 at = line + across * (s * (gap / 2 + piece / 2));
            GameObject& g = node(hedge ? "Hedge" : "Fence", group, ground(at), headingOf(facing));
            if (hedge) {
                draw(g, box({piece, 1.0f, 0.7f}), crowns_.front(), true);
                solid(g, {piece, 1.0f, 0.7f});
                continue;
            }
            solid(g, {piece, 1.0f, 0.3f});
            for (float y : {0.35f, 0.75f})
                draw(node("Rail", &g, {0, y, 0}), content::box({piece, 0.1f, 0.05f}), frame_, true);
            // A piece 5.2 long gives round(4.33) + 1 = 5 posts, 1.3 apart, with one at each end.
            // At least two are kept because the spacing divides by posts - 1.
            int posts = std::max(2, int(std::round(piece / 1.2f)) + 1);
            for (int k = 0; k < posts; ++k)
                draw(node("FencePost", &g, {-piece / 2 + piece * float(k) / float(posts - 1), 0, 0}),
                     box({0.1f, 1.0f, 0.1f}), frame_, true);
        }
    }

    // A few kinds, so a street is not planted with one tree: round, tall and narrow, or bushy.
    void tree(GameObject* group, glm::vec2 at) {
        // scenery() plants trees 1.6 behind the pavement and this test asks for 1.5, so a tree
        // passes its own road by 0.1. Raising the radius or the margin a little would leave the
        // streets without trees.
        if (!clear(at, 1.2f, kPavementWidth + 0.3f)) return;
        occupied_.push_back({at, 1.5f});
        float h = rng_.range(3.0f, 5.5f);
        GameObject& g = node("Tree", group, ground(at));
        draw(node("Trunk", &g, {0, h / 2, 0}), cylinder(0.18f, h, 8), trunk_, true);
        // Only the trunk is solid; the crown overhangs freely.
        solid(g, {0.4f, h, 0.4f});
        // Drawn even for a kind that ends up using another colour, so that the choice of kind,
        // which comes from `deco_`, does not shift the placement stream.
        MaterialPtr crown = crowns_[std::size_t(rng_.pick(int(crowns_.size())))];
        if (look_.snow) {
            // Pines: stacked, narrowing tiers with snow on top.
            for (int k = 0; k < 3; ++k) {
                // The tiers shrink upwards, with radii of 1.6, 1.15 and 0.7.
                float r = 1.6f - k * 0.45f;
                draw(node("Tier", &g, {0, h * 0.55f + k * 1.0f, 0}), cylinder(r, 0.9f, 10), crown, true);
                draw(node("Snow", &g, {0, h * 0.55f + k * 1.0f + 0.5f, 0}), cylinder(r * 0.8f, 0.12f, 10), kerb_, true);
            }
            return;
        }
        float r = rng_.range(1.3f, 2.0f);
        // Four kinds from 0 to 3, where 0 falls through to the plain round crown at the end.
        int kind = deco_.pick(4);
        if (kind == 1) {
            GameObject& top = node("Crown", &g, {0, h + 1.6f, 0});
            top.transform.localScale = {0.55f, 1.6f, 0.55f};
            draw(top, sphere(r, 8, 12), crown, true);
        } else if (kind == 2) {
            for (int k = 0; k < 3; ++k) {
                // Three clumps a third of a turn apart, each turned up to 60 degrees further, so
                // two of them keep at least 60 degrees between them.
                float a = glm::radians(120.0f * float(k) + deco_.range(0, 60));
                glm::vec3 off{std::cos(a) * r * 0.5f, h + 0.5f + 0.3f * float(k), std::sin(a) * r * 0.5f};
                draw(node("Crown", &g, off), sphere(r * 0.75f, 6, 10), crown, true);
            }
        } else if (kind == 3) {
            // A spruce among the broadleaves.
            for (int k = 0; k < 3; ++k)
                draw(node("Tier", &g, {0, h * 0.45f + float(k) * 1.1f, 0}),
                     cylinder(r * (1.0f - 0.3f * float(k)), 1.0f, 10), crowns_.back(), true);
        } else {
            draw(node("Crown", &g, {0, h + 0.8f, 0}), sphere(r, 8, 12), crown, true);
        }
    }

    // Just off the back of the pavement, facing the road.
    void bench(GameObject* group, glm::vec2 at, glm::vec2 facing) {
        if (!clear(at, 1.0f, kPavementWidth + 0.1f)) return;
        occupied_.push_back({at, 1.2f});
        GameObject& g = node("Bench", group, ground(at), headingOf(facing));
        solid(g, {1.8f, 0.9f, 0.6f});
        draw(node("Seat", &g, {0, 0.42f, 0}), content::box({1.7f, 0.07f, 0.45f}), trunk_, true);
        draw(node("Backrest", &g, {0, 0.72f, -0.22f}), content::box({1.7f, 0.3f, 0.06f}), trunk_, true);
        for (float x : {-0.7f, 0.7f}) draw(node("BenchLeg", &g, {x, 0, 0}), box({0.07f, 0.42f, 0.4f}), metal_, true);
    }

    // Checks only placed objects and asphalt discs, without adding the pavement. Lamps stand on
    // the pavement, so the stricter clear() would turn them away; footprintClear() calls this
    // after its own road test.
    bool clearOfBuildings(glm::vec2 p, float radius) const {
        for (auto& [c, r] : occupied_)
            if (glm::length(p - c) < r + radius) return false;
        for (auto& [c, r] : patches_)
            if (glm::length(p - c) < r + radius) return false;
        return true;
    }

    void lamp(GameObject* group, glm::vec2 base, glm::vec2 out, float width) {
        // Half a unit outside the road edge, on the pavement. The road test below includes the
        // lamp's own road and asks for 0.2, so it passes there and fails only near another road.
        glm::vec2 at = base + out * (width / 2 + 0.5f);
        // Stay off other roads and out of the stop bays.
        for (const Road& r : L_.roads) {
            const auto& pts = r.line.points();
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                if (segmentDistance(at, pts[i], pts[i + 1]) < r.width / 2 + 0.2f) return;
        }
        if (!clearOfBuildings(at, 0.3f)) return;
        for (auto& [a, b] : tracks_)
            if (segmentDistance(at, a, b) < 4.0f) return;
        // A long bus swings its nose over the corner pavements: keep them free of posts.
        for (auto& [c, r] : patches_)
            if (glm::length(at - c) < r + kCornerClearance) return;
        // Faces the road, so the arm along local +Z reaches out over it. The lantern hangs 1.2 out
        // from a pole 0.5 off the edge, which puts it 0.7 inside the road.
        GameObject& g = node("Lamp", group, ground(at), headingOf(-out));
        draw(node("Pole", &g, {0, 2.6f, 0}), cylinder(0.08f, 5.2f, 8), metal_, true);
        solid(g, {0.2f, 5.2f, 0.2f});
        draw(node("Arm", &g, {0, 5.15f, 0.6f}), content::box({0.12f, 0.1f, 1.3f}), metal_, true);
        draw(node("LampHood", &g, {0, 5.12f, 1.2f}), content::box({0.45f, 0.1f, 0.62f}), metal_, true);
        // The glowing part alone carries the lamp's own material, so evening light can find it.
        GameObject& head = node("Lantern", &g, {0, 5.0f, 1.2f});
        draw(head, content::box({0.35f, 0.14f, 0.5f}), lantern_, true);
        // The light is a child of the lantern and sits 0.3 below it, clear of the hood above.
        auto& pool = node("LampLight", &head, {0, -0.3f, 0}).addComponent<engine::PointLight>();
        pool.range = 11.0f;
        pool.intensity = 3.0f;
    }

    Scene& s_;
    const LevelFile& L_;
    Look look_;
    Rng rng_;
    Rng deco_;  // looks only: where things stand comes from rng_ alone
    Palette palette_;
    BuiltWorld out_;
    GameObject* statics_ = nullptr;
    glm::vec2 lo_{0}, hi_{0};
    // Circles as centre and radius. `occupied_` holds stops and scenery and grows as things are
    // placed; `patches_` holds the asphalt discs of bends and junctions and is complete once
    // roads() returns.
    std::vector<std::pair<glm::vec2, float>> occupied_, patches_;
    std::vector<std::pair<glm::vec2, glm::vec2>> tracks_;
    std::set<std::pair<std::size_t, int>> givenWay_;  // road ends already marked
    MaterialPtr road_, asphalt_, pavement_, kerb_, bank_, water_, track_, rail_, stripes_, metal_, glass_, trunk_;
    MaterialPtr bayPaint_, ringPaint_, arrowPaint_, warnWords_, lantern_, lampRed_, dark_;
    MaterialPtr shelterGlass_, bayWords_, markWhite_, frame_, pane_, litPane_, door_, trim_, chimney_, shutter_,
        shopSigns_;
    std::vector<MaterialPtr> walls_, roofs_, crowns_, awnings_;
};

}  // namespace

// The builder is gone when this returns. The result holds plain pointers into the scene, so it is
// valid only as long as the objects it names exist there.
BuiltWorld buildWorld(Scene& scene, const LevelFile& level, GameObject* parent) {
    return Builder(scene, level, parent).run();
}

// Touches only the scene's environment, so it can be called without building a world. The fog
// distances are set for the harbour alone; for another town they stay as the scene had them.
void applyTownLook(Scene& scene, Town town) {
    Look look = lookOf(town);
    scene.environment().skyColor = look.sky;
    scene.environment().fogColor = look.fog;
    scene.environment().ambient = look.ambient;
    if (town == Town::Harbour) {
        scene.environment().fogStart = 40.0f;
        scene.environment().fogEnd = 260.0f;
    }
}

}  // namespace content::world

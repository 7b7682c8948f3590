/*
 * Gives the world-building passes their common ground: plane geometry tests, a town's colours, the
 * shared-colour palette, helpers that create scene nodes, and tests of whether a spot is free.
 * Constructing a BuildContext picks the look, seeds the two random streams, makes the root object
 * and then the materials, ending with the palette's texture. From then on a static piece drawn
 * through draw trades a palette material for the shared one, while moving pieces keep their own.
 * The placement tests read lists that the passes fill as they go, and solid fills the one
 * clearOfSolids walks.
 */
#include "content/world/BuildContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/assets/Textures.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Translate.h"

namespace content::world {

using engine::MeshRenderer;
using engine::Pattern;
using engine::Scene;

// Heading 0 leaves local +Z where it is, and 90 turns it onto world +X.
glm::quat yaw(float headingDeg) { return glm::angleAxis(glm::radians(headingDeg), glm::vec3(0, 1, 0)); }

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    float len2 = glm::dot(d, d);
    // The clamp keeps the nearest point on the segment: for p (5,4), a (0,0), b (2,0), t is 2.5,
    // held to 1, so the distance is 5, measured from b. A segment of no length counts as the point
    // a.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + d * t));
}

// Solves a + r*t = c + s*u with 2D cross products. Touching ends count as crossing; parallel
// segments do not, even when they overlap, and `at` is written only on true. From (0,0)-(4,0) and
// (1,-1)-(1,1), den is 8, t 0.25, u 0.5 and the crossing (1,0).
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
    // `along` must be of unit length, or the local coordinates would be scaled against `half`.
    glm::vec2 across = rightOf(along);
    auto local = [&](glm::vec2 p) { return glm::vec2(glm::dot(p - c, across), glm::dot(p - c, along)); };
    glm::vec2 la = local(a), lb = local(b);
    // Clip the segment to the box: any remaining part means they overlap.
    float t0 = 0, t1 = 1;
    glm::vec2 d = lb - la;
    bool inside = true;
    for (int axis = 0; axis < 2 && inside; ++axis)
        for (float sgn : {-1.0f, 1.0f}) {
            // Each side of the box demands p*t <= q. A negative p means the segment enters through
            // that side and raises t0; a positive one means it leaves and lowers t1. With half 2,
            // la -6 and d 8, the two sides give t0 0.5 and t1 1.
            float p = sgn * d[axis], q = half[axis] - sgn * la[axis];
            if (std::abs(p) < 1e-9f) {
                // Parallel to this side, the segment never crosses it, so starting beyond it rules
                // out any overlap.
                if (q < 0) inside = false;
            } else {
                float t = q / p;
                if (p < 0) t0 = std::max(t0, t);
                else t1 = std::min(t1, t);
            }
        }
    if (inside && t0 <= t1) return 0.0f;
    auto boxDist = [&](glm::vec2 p) { return glm::length(glm::max(glm::abs(p) - half, glm::vec2(0))); };
    float best = std::min(boxDist(la), boxDist(lb));
    // When the two do not overlap, the shortest gap touches an end of the segment or a corner of
    // the box, so two ends and four corners are enough.
    for (float x : {-half.x, half.x})
        for (float z : {-half.y, half.y}) best = std::min(best, segmentDistance({x, z}, la, lb));
    return best;
}

MeshPtr footBox(glm::vec3 size) {
    MeshPtr m = content::box(size);
    for (auto& v : m->vertices) v.position.y += size.y / 2;
    // The bounds must follow the vertices, which have just been lifted by half the height.
    m->computeBounds();
    return m;
}

// Any town other than Harbour gets the second look. The values fill Look by position, so their
// order must match its fields. The last one, snow, also chooses the wall finishes, the street
// styles and the kind of buildings.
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

namespace {

// Every shop sign's name in one texture, a row each, so all of them draw as one batch.
std::shared_ptr<engine::Texture> shopSignAtlas() {
    // The order here is the order of rows in the atlas, and the array is sized by kShopNames, so a
    // new name needs that constant raised too. Being static, it can still be read when paintLater
    // runs after this function has returned.
    static const char* const names[kShopNames] = {"Bakery", "Books", "Florist", "Pharmacy",
                                                  "Grocer", "Café",  "Barber",  "Hardware"};
    constexpr int w = 256, h = 48;
    auto atlas = std::make_shared<engine::Texture>();
    atlas->name = "shop signs";
    atlas->width = w;
    atlas->height = h * kShopNames;
    atlas->repeat = false;
    atlas->paintLater = [](engine::Texture& t) {
        for (int i = 0; i < kShopNames; ++i) {
            SignStyle style{.ink = {0.98f, 0.95f, 0.85f, 1}, .board = {0.16f, 0.14f, 0.13f, 1}, .margin = 5};
            auto row = paintSign(names[i], w, h, style);
            const auto& pixels = row->painted().rgba;
            t.rgba.insert(t.rgba.end(), pixels.begin(), pixels.end());
        }
    };
    return atlas;
}

}  // namespace

// Texels are handed out in call order. Once all 64 are taken, a further colour is simply not
// listed, and pin then leaves its pieces on their own material. The palette keeps only a raw
// pointer, which finish reads through, so the caller must hold on to the returned material until
// then.
MaterialPtr Palette::add(glm::vec4 color, engine::Pattern pattern) {
    MaterialPtr m = material(color);
    m->pattern = pattern;  // on its own too, so a piece kept out of the palette looks the same
    if (int(slots_.size()) < kSide * kSide) slots_.emplace(m.get(), Slot{int(slots_.size()), pattern});
    return m;
}

// Must come after the last add: a colour added later would be given a texel that was left white
// here.
void Palette::finish() {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "scenery palette";
    tex->width = tex->height = kSide;
    tex->rgba.assign(std::size_t(kSide) * kSide * 4, 255);
    tex->repeat = false;
    tex->smooth = false;  // a blend between neighbouring texels would mix two colours
    // The map runs in pointer order, which can differ between runs, so each colour is written at
    // its stored texel and not at its place in this loop.
    for (auto& [m, slot] : slots_)
        for (int k = 0; k < 4; ++k)
            tex->rgba[std::size_t(slot.texel) * 4 + std::size_t(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(m->color[k], 0.0f, 1.0f) * 255.0f));
    shared_ = material({1, 1, 1, 1}, std::move(tex));
    shared_->vertexPatterns = true;
}

void Palette::pin(MeshPtr& mesh, MaterialPtr& mat, glm::vec2 along) const {
    // Before finish there is no shared material, so nothing is swapped; a null mesh or an unlisted
    // material also passes through untouched.
    auto it = shared_ && mesh ? slots_.find(mat.get()) : slots_.end();
    if (it == slots_.end()) return;
    auto copy = std::make_shared<engine::Mesh>(*mesh);
    copy->id = engine::Mesh::nextId();
    int texel = it->second.texel;
    // The half-texel step aims at the texel's centre: texel 10 is column 2, row 1, so its UV
    // starts from (2.5/8, 1.5/8), or (0.3125, 0.1875).
    glm::vec2 uv = engine::patternedUv({(float(texel % kSide) + 0.5f) / kSide, (float(texel / kSide) + 0.5f) / kSide},
                                       it->second.pattern, along);
    // One UV for the whole piece wipes out its own mapping, so a material that needs a texture
    // laid across the mesh must stay out of the palette.
    for (auto& v : copy->vertices) v.uv = uv;
    mesh = std::move(copy);
    mat = shared_;
}

// The level is held by reference and must outlive the context. Both streams depend on the seed
// alone, so the same level file yields the same numbers each time. The body needs look and palette
// ready, which the member order ensures.
BuildContext::BuildContext(Scene& s, const LevelFile& l, GameObject* parent)
    : scene(s), level(l), look(lookOf(l.town)), rng{0x51EDull * (l.seed + 1)}, deco{0xDEC0ull * (l.seed + 7)} {
    out.root = &scene.create(l.name, parent);
    makeMaterials();
}

// Materials that go through the palette are plain matte colours. Those with a texture, gloss, glow
// or other setting of their own are made directly, because the one shared material could not carry
// such differences.
void BuildContext::makeMaterials() {
    mat.road = material({1, 1, 1, 1}, roadTexture());
    mat.asphalt = material({1, 1, 1, 1}, asphaltTexture());
    mat.pavement = material(look.pavement, slabTexture());  // its own, to keep its snow cover
    mat.kerb = palette.add(look.kerb, Pattern::Kerb);
    mat.bank = palette.add(look.bank);
    mat.water = material({1, 1, 1, 1}, waterTexture());
    mat.track = material({1, 1, 1, 1}, trackTexture());
    mat.rail = material({0.55f, 0.55f, 0.58f, 1});
    mat.stripes = material({1, 1, 1, 1}, stripeTexture());
    mat.metal = material({0.35f, 0.36f, 0.38f, 1});
    mat.glass = material({0.55f, 0.70f, 0.78f, 1});
    mat.trunk = palette.add({0.38f, 0.26f, 0.16f, 1});
    mat.bayPaint = unlit({0.98f, 0.82f, 0.10f, 1});
    // Paint only where the letters are: the board is clear, so the road shows between them.
    mat.bayWords = unlit({1, 1, 1, 0.99f});
    mat.bayWords->mainTexture =
        paintSign("BUS STOP", 256, 64, {.ink = {0.98f, 0.82f, 0.10f, 1}, .board = {0, 0, 0, 0}, .margin = 2});
    mat.ringPaint = unlit({0.20f, 0.95f, 0.35f, 1});
    mat.arrowPaint = unlit({0.98f, 0.86f, 0.12f, 1});
    mat.warnWords = unlit({1, 1, 1, 0.99f});
    mat.warnWords->mainTexture =
        paintSign(engine::tr("SLOW"), 256, 64, {.ink = {1.00f, 0.55f, 0.05f, 1}, .board = {0, 0, 0, 0}, .margin = 2});
    mat.lampRed = unlit({1.0f, 0.12f, 0.08f, 1});
    mat.dark = palette.add({0.06f, 0.06f, 0.07f, 1});
    mat.lantern = material({1.0f, 0.96f, 0.82f, 1});
    mat.lantern->name = "LampHead";
    mat.lantern->emission = {0.25f, 0.23f, 0.18f};  // frosted glass by day
    mat.lantern->nightEmission = {1.0f, 0.88f, 0.62f};
    // The same object, not a copy: a change made through out.lampGlow reaches each piece drawn
    // with the lantern material. Being outside the palette, it is never swapped away.
    out.lampGlow = mat.lantern;
    mat.frame = palette.add({0.93f, 0.92f, 0.88f, 1});
    mat.markWhite = palette.add({0.95f, 0.95f, 0.93f, 1});
    mat.pane = material({0.28f, 0.38f, 0.48f, 1});
    mat.pane->roughness = 0.1f;
    mat.pane->specular = 0.8f;
    // Some rooms have the light on at dusk; shop windows always do.
    mat.litPane = std::make_shared<engine::Material>(*mat.pane);
    // The copy was taken after the gloss was set, so lit and dark panes differ only in this glow.
    mat.litPane->nightEmission = {0.85f, 0.65f, 0.35f};
    mat.door = palette.add({0.30f, 0.20f, 0.14f, 1});
    mat.trim = palette.add(look.roofTrim);
    mat.chimney = palette.add({0.50f, 0.27f, 0.20f, 1}, Pattern::Brick);
    mat.shutter = material({0.85f, 0.88f, 0.92f, 1}, shutterTexture());
    for (glm::vec4 c : {glm::vec4(0.75f, 0.15f, 0.15f, 1), glm::vec4(0.15f, 0.45f, 0.30f, 1),
                        glm::vec4(0.20f, 0.30f, 0.60f, 1), glm::vec4(0.85f, 0.60f, 0.15f, 1)})
        mat.awnings.push_back(palette.add(c));
    mat.shopSigns = material({1, 1, 1, 1}, shopSignAtlas());
    mat.road->roughness = mat.asphalt->roughness = 0.9f;
    mat.road->specular = mat.asphalt->specular = 0.08f;
    mat.road->pattern = mat.asphalt->pattern = Pattern::Asphalt;
    mat.pavement->pattern = Pattern::Slabs;
    mat.road->snowCover = mat.asphalt->snowCover = 0.25f;  // the traffic keeps the road and its lanes clear
    mat.pavement->snowCover = 0.6f;                        // trodden, while the kerbs and verges stay white
    mat.water->water = true;
    mat.metal->roughness = mat.rail->roughness = 0.35f;
    mat.metal->specular = mat.rail->specular = 0.7f;
    mat.glass->roughness = 0.08f;
    mat.glass->specular = 0.9f;
    // Posts the chase view swings past: the metal, thinning out near the lens.
    mat.post = std::make_shared<engine::Material>(*mat.metal);
    // Set on the copy alone, so other pieces in mat.metal, such as the boxes on flat roofs, do not
    // thin out.
    mat.post->nearFade = kPostFade;
    // See-through, so the waiting passenger and the door view are never hidden behind it.
    mat.shelterGlass = material({0.62f, 0.78f, 0.86f, 0.35f});
    mat.shelterGlass->roughness = 0.08f;
    mat.shelterGlass->specular = 0.9f;
    makeStreetPaints();
    mat.styles = streetStyles(mat, look, palette);
    // Comes after makeStreetPaints and streetStyles, since both add colours, and streetStyles
    // itself copies the walls that makeStreetPaints made. By now the harbour look has used 44 of
    // the 64 texels and the other look 51, which leaves 13 for new colours.
    palette.finish();
}

// Houses and parked cars, after the fixed materials so the palette keeps its order.
void BuildContext::makeStreetPaints() {
    // The first street look's finishes, a colour each: the reds are brick, the rest render or boards.
    const Pattern suburb[] = {Pattern::Render, Pattern::Brick, Pattern::Siding,
                              Pattern::Render, Pattern::Brick, Pattern::Siding};
    const Pattern harbour[] = {Pattern::Brick,  Pattern::Siding, Pattern::Render,
                               Pattern::Siding, Pattern::Render, Pattern::Brick};
    // Finish and colour are matched by index, so reordering look.walls changes which colours
    // become brick. A seventh wall would take the first finish again.
    for (std::size_t i = 0; i < look.walls.size(); ++i)
        mat.walls.push_back(palette.add(look.walls[i], (look.snow ? harbour : suburb)[i % 6]));
    for (auto& c : look.roofs) mat.roofs.push_back(palette.add(c));
    for (auto& c : look.crowns) mat.crowns.push_back(palette.add(c));
    for (glm::vec4 c :
         {glm::vec4(0.72f, 0.10f, 0.10f, 1), glm::vec4(0.12f, 0.28f, 0.62f, 1), glm::vec4(0.88f, 0.88f, 0.86f, 1),
          glm::vec4(0.16f, 0.16f, 0.17f, 1), glm::vec4(0.55f, 0.58f, 0.60f, 1), glm::vec4(0.20f, 0.45f, 0.30f, 1),
          glm::vec4(0.85f, 0.62f, 0.20f, 1), glm::vec4(0.45f, 0.15f, 0.30f, 1)})
        mat.parkedPaints.push_back(palette.add(c));
}

GameObject& BuildContext::node(const std::string& name, GameObject* parent, glm::vec3 pos, float heading) {
    GameObject& g = scene.create(name, parent);
    g.transform.localPosition = pos;
    g.transform.localRotation = yaw(heading);
    return g;
}

engine::MeshRenderer& BuildContext::draw(GameObject& g, MeshPtr mesh, MaterialPtr paint, bool isStatic) {
    if (isStatic) {
        // The piece's world Z direction is read here, so its node and parents must be placed and
        // turned before draw is called. Rotating it afterwards would leave the top's joints
        // running the old way.
        glm::mat4 m = g.transform.worldMatrix();
        palette.pin(mesh, paint, {m[2].x, m[2].z});
    }
    auto& r = g.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(paint);
    r.isStatic = isStatic;
    return r;
}

GameObject& BuildContext::prop(const std::string& name, GameObject* parent, glm::vec3 pos, float heading, MeshPtr mesh,
                               MaterialPtr paint) {
    GameObject& g = node(name, parent, pos, heading);
    draw(g, std::move(mesh), std::move(paint), true);
    return g;
}

engine::BoxCollider& BuildContext::collider(GameObject& g, glm::vec3 size, bool trigger) {
    auto& c = g.addComponent<engine::BoxCollider>();
    c.size = size;
    // The box stands on the node's origin, as footBox meshes do: one 3 m high is centred at 1.5.
    c.center = {0, size.y / 2, 0};
    c.isTrigger = trigger;
    return c;
}

// Listing the object is what lets clearOfSolids see it; a box added through collider alone goes
// unnoticed there.
void BuildContext::solid(GameObject& g, glm::vec3 size) {
    collider(g, size, false);
    out.solids.push_back(&g);
}

// Kept out of out.solids, so a trigger area never stops anything from being placed in it.
GameObject& BuildContext::triggerBox(const std::string& name, GameObject* parent, const Volume& v) {
    GameObject& g = node(name, parent, ground(v.pose.position), v.pose.heading);
    collider(g, v.size, true);
    return g;
}

bool BuildContext::clear(glm::vec2 p, float radius, float roadMargin) const {
    // A disc must stay 20 m inside the ground's edge. lo and hi must be set first: while both are
    // zero, no point passes.
    if (p.x - radius < lo.x + 20 || p.y - radius < lo.y + 20 || p.x + radius > hi.x - 20 || p.y + radius > hi.y - 20)
        return false;
    for (const Road& r : level.roads) {
        const auto& pts = r.line.points();
        // Measured from the road's centre line: for a 6 m road, margin 2 and radius 1, anything
        // nearer than 3 + 2 + 1 = 6 m is refused.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (segmentDistance(p, pts[i], pts[i + 1]) < r.width / 2 + roadMargin + radius) return false;
    }
    for (const Water& w : level.water) {
        glm::vec2 along = headingDir(w.pose.heading), d = p - w.pose.position;
        // The offset is taken in the water's own frame, size.x across its heading and size.y along
        // it, with a bank of 1.5 m kept free.
        if (std::abs(glm::dot(d, rightOf(along))) < w.size.x / 2 + 1.5f + radius &&
            std::abs(glm::dot(d, along)) < w.size.y / 2 + 1.5f + radius)
            return false;
    }
    for (auto& [a, b] : tracks)
        if (segmentDistance(p, a, b) < 4.0f + radius) return false;
    for (auto& [c, r] : occupied)
        if (glm::length(p - c) < r + radius) return false;
    // Junction patches get a pavement's width added here; clearOfBuildings tests them without it.
    for (auto& [c, r] : patches)
        if (glm::length(p - c) < r + kPavementWidth + radius) return false;
    return true;
}

// half.x runs across `facing` and half.y along it. Roads and railways are measured against the
// true rectangle, while the ground's edge and earlier buildings use the circle round it: half
// extents (6, 4.5) give a radius of 7.5.
bool BuildContext::footprintClear(glm::vec2 c, glm::vec2 facing, glm::vec2 half) const {
    float radius = glm::length(half);
    if (c.x - radius < lo.x + 20 || c.y - radius < lo.y + 20 || c.x + radius > hi.x - 20 || c.y + radius > hi.y - 20)
        return false;
    for (const Road& r : level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (rectDistance(pts[i], pts[i + 1], c, facing, half) < r.width / 2 + kPavementWidth + 1.0f) return false;
    }
    for (auto& [a, b] : tracks)
        if (rectDistance(a, b, c, facing, half) < 4.0f) return false;
    glm::vec2 across = rightOf(facing);
    for (const Water& w : level.water) {
        glm::vec2 along = headingDir(w.pose.heading);
        // The footprint is sampled at its corners, edge middles and centre, each point turned into
        // the water's frame.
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

// Looks at buildings and junction patches only; roads, railways, water and the ground's edge are
// left to the caller. Circles that just touch are allowed.
bool BuildContext::clearOfBuildings(glm::vec2 p, float radius) const {
    for (auto& [c, r] : occupied)
        if (glm::length(p - c) < r + radius) return false;
    for (auto& [c, r] : patches)
        if (glm::length(p - c) < r + radius) return false;
    return true;
}

bool BuildContext::offWater(glm::vec2 p, float margin) const {
    for (const Water& w : level.water) {
        glm::vec2 along = headingDir(w.pose.heading), d = p - w.pose.position;
        if (std::abs(glm::dot(d, rightOf(along))) < w.size.x / 2 + margin &&
            std::abs(glm::dot(d, along)) < w.size.y / 2 + margin)
            return false;
    }
    return true;
}

// Tests the two footprints as turned rectangles seen from above, so height plays no part. `along`
// must be of unit length.
bool BuildContext::clearOfSolids(glm::vec2 c, glm::vec2 along, glm::vec2 half, float margin) const {
    glm::vec2 across = rightOf(along);
    // Only poses are read here: shared ancestors are checked once, not once per solid.
    engine::Transform::ReadPass pass;
    for (const GameObject* g : out.solids) {
        auto* box = g->getComponent<engine::BoxCollider>();
        if (!box) continue;
        glm::mat4 m = g->transform.worldMatrix();
        // Column 3 of the matrix is the solid's world position and column 2 its local Z, flattened
        // to the ground and made unit length again.
        glm::vec2 gc{m[3].x, m[3].z}, gz = glm::normalize(glm::vec2(m[2].x, m[2].z)), gx = rightOf(gz);
        glm::vec2 gh{box->size.get().x / 2, box->size.get().z / 2};
        // Separated along any of the four edge directions means apart.
        bool apart = false;
        for (glm::vec2 axis : {across, along, gx, gz}) {
            float r = std::abs(glm::dot(across, axis)) * half.x + std::abs(glm::dot(along, axis)) * half.y +
                      std::abs(glm::dot(gx, axis)) * gh.x + std::abs(glm::dot(gz, axis)) * gh.y;
            // r is the reach of both rectangles along this axis: reaches of 1 and 2 with margin
            // 0.5 need centres more than 3.5 m apart. The margin is judged per axis, so gaps of
            // 0.4 m on both axes are refused, though the corners are 0.57 m apart.
            if (std::abs(glm::dot(gc - c, axis)) > r + margin) {
                apart = true;
                break;
            }
        }
        if (!apart) return false;
    }
    return true;
}

}  // namespace content::world

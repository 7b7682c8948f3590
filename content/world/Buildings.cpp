// Houses, shops and harbour sheds: a box with a roof, a front and a window grid, and a garden
// edge before some houses. Where a building stands comes from the placement stream, its looks
// from the dressing stream.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Meshes.h"
#include "content/world/BuildContext.h"
#include "game/vehicle/CameraClearance.h"

namespace content::world {

namespace {

// Half the roofs run their ridge along the street, half turn a gable end to it.
void pitchedRoof(BuildContext& ctx, GameObject& g, glm::vec3 size, const MaterialPtr& wall, const MaterialPtr& roof) {
    // Rolls in this function come from deco, so changing how many are made alters later looks but
    // not where buildings stand.
    bool gableToStreet = ctx.deco.unit() < 0.5f;
    // span is measured across the ridge and length along it. Turning the Gable node by 90 degrees
    // lets the rest be built one way, with the ridge on local X.
    float span = gableToStreet ? size.x : size.z, length = gableToStreet ? size.z : size.x;
    // A 10 m span at 30 degrees rises 5 * tan 30, about 2.9 m.
    float pitch = glm::radians(ctx.deco.range(24.0f, 36.0f)), rise = span / 2 * std::tan(pitch);
    GameObject& top = ctx.node("Gable", &g, {0, size.y, 0}, gableToStreet ? 90.0f : 0.0f);
    ctx.draw(top, wedge({length, rise, span}), wall, true);
    for (float s : {-1.0f, 1.0f}) {
        // Each slab is centred halfway up its slope and a quarter span out from the ridge, lifted
        // by half its thickness to lie on the wedge.
        GameObject& slab = ctx.node("Roof", &top, {0, rise / 2 + 0.1f, s * span / 4});
        // The sign tips the outer edge down on either side. The turn must come before draw, which
        // reads the node's world direction.
        slab.transform.localRotation = glm::angleAxis(s * pitch, glm::vec3(1, 0, 0));
        ctx.draw(slab, content::box({length + 0.6f, 0.2f, span / 2 / std::cos(pitch) + 0.4f}), roof, true);
    }
    if (ctx.deco.unit() < 0.7f) {
        float x = ctx.deco.range(-0.3f, 0.3f) * length;
        // The foot starts at 0.6 of the rise, while the roof there is at 0.7, so it is buried in
        // the slope. Its top ends 1.2 m above the ridge.
        ctx.draw(ctx.node("Chimney", &top, {x, rise * 0.6f, span * 0.15f}), footBox({0.6f, rise * 0.4f + 1.2f, 0.6f}),
                 ctx.mat.chimney, true);
    }
}

// Flat roofs: a parapet round the edge and plant boxes on top.
void flatRoof(BuildContext& ctx, GameObject& g, glm::vec3 size, const MaterialPtr& roof) {
    ctx.draw(ctx.node("Roof", &g, {0, size.y, 0}), footBox({size.x + 0.4f, 0.3f, size.z + 0.4f}), roof, true);
    for (float s : {-1.0f, 1.0f}) {
        // Standing on the 0.3 m roof slab, these two pieces end flush with its edge, and the side
        // pieces, only size.z long, fit between them.
        ctx.draw(ctx.node("Parapet", &g, {0, size.y + 0.3f, s * (size.z / 2 + 0.1f)}),
                 footBox({size.x + 0.4f, 0.5f, 0.2f}), ctx.mat.trim, true);
        ctx.draw(ctx.node("Parapet", &g, {s * (size.x / 2 + 0.1f), size.y + 0.3f, 0}), footBox({0.2f, 0.5f, size.z}),
                 ctx.mat.trim, true);
    }
    // Gives 0, 1 or 2 boxes. The ranges below keep them inside the parapet even on the smallest
    // building, 8 by 7 m: the widest box reaches 2.4 + 1.25 = 3.65 m of the 4 m half width.
    int boxes = ctx.deco.pick(3);
    for (int k = 0; k < boxes; ++k)
        ctx.draw(ctx.node("RoofBox", &g,
                          {ctx.deco.range(-0.3f, 0.3f) * size.x, size.y + 0.3f, ctx.deco.range(-0.3f, 0.2f) * size.z}),
                 footBox({ctx.deco.range(1.2f, 2.5f), ctx.deco.range(0.8f, 1.6f), ctx.deco.range(1.2f, 2.0f)}),
                 ctx.mat.metal, true);
}

// Columns of windows over every floor, the ground floor's left to the door or shop front
// unless `skipFloors` is 0.
void windowGrid(BuildContext& ctx, GameObject& g, glm::vec3 size, int skipFloors) {
    // Floors are 3 m high and columns at least 2.4 m wide, with never fewer than one of each. A
    // front 12 m wide and 8 m high gets 2 floors and 4 columns, 3 m apart.
    int floors = std::max(1, int(size.y / 3.0f)), cols = std::max(1, int((size.x - 1.0f) / 2.4f));
    float pitch = size.x / float(cols), front = size.z / 2;
    // houseFront works out its door's place from the same column formula, so the two must change
    // together or a window would land on the door.
    int doorCol = cols / 2;
    for (int f = skipFloors; f < floors; ++f)
        for (int i = 0; i < cols; ++i) {
            if (f == 0 && i == doorCol) continue;
            glm::vec3 at{-size.x / 2 + pitch * (float(i) + 0.5f), 1.7f + 3.0f * float(f), front};
            // Frame, shutters and pane sit 2, 3 and 4 cm off the wall, so the flat panels never
            // share a plane and flicker.
            ctx.draw(ctx.node("WindowFrame", &g, at + glm::vec3(0, 0, 0.02f)), panel({1.3f, 1.5f}), ctx.style->frame,
                     true);
            // Shutters reach 1.11 m from the window's middle, and columns are more than 2.4 m
            // apart, so neighbours do not meet.
            if (ctx.style->shutter && f > 0)
                for (float s : {-0.9f, 0.9f})
                    ctx.draw(ctx.node("Shutter", &g, at + glm::vec3(s, 0, 0.03f)), panel({0.42f, 1.35f}),
                             ctx.style->shutter, true);
            ctx.draw(ctx.node("Window", &g, at + glm::vec3(0, 0.05f, 0.04f)), panel({1.05f, 1.2f}),
                     ctx.deco.unit() < 0.4f ? ctx.mat.litPane : ctx.mat.pane, true);
        }
}

// The lines a street's fronts share: a string course over each floor, a base course below.
void courses(BuildContext& ctx, GameObject& g, glm::vec3 size) {
    // The same floor count as windowGrid, so each course falls between two rows of windows: the
    // first spans 2.9 to 3.1 m, above frames that end at 2.45 m and below those starting at 3.95
    // m.
    int floors = std::max(1, int(size.y / 3.0f));
    if (ctx.style->band)
        for (int f = 1; f < floors; ++f)
            ctx.draw(ctx.node("StringCourse", &g, {0, 3.0f * float(f) - 0.1f, size.z / 2 + 0.05f}),
                     footBox({size.x + 0.1f, 0.2f, 0.1f}), ctx.style->frame, true);
    // The plinth stands 6 cm proud of the walls on each side, and the style's base paint is used
    // nowhere else.
    if (ctx.style->plinth)
        ctx.draw(ctx.node("Plinth", &g, {0, 0, 0}), footBox({size.x + 0.12f, 0.55f, size.z + 0.12f}), ctx.style->base,
                 true);
}

void houseFront(BuildContext& ctx, GameObject& g, glm::vec3 size) {
    int cols = std::max(1, int((size.x - 1.0f) / 2.4f));
    // The middle of column cols / 2, which windowGrid leaves empty on the ground floor. On a 12 m
    // front with 4 columns that is column 2, at x 1.5.
    float x = -size.x / 2 + size.x / float(cols) * (float(cols / 2) + 0.5f), front = size.z / 2;
    ctx.draw(ctx.node("DoorFrame", &g, {x, 1.2f, front + 0.02f}), panel({1.4f, 2.4f}), ctx.style->frame, true);
    ctx.draw(ctx.node("Door", &g, {x, 1.1f, front + 0.05f}), panel({1.1f, 2.2f}), ctx.style->door, true);
    ctx.draw(ctx.node("Step", &g, {x, 0.1f, front + 0.3f}), content::box({1.6f, 0.2f, 0.6f}), ctx.mat.kerb, true);
    GameObject& canopy = ctx.node("Canopy", &g, {x, 2.55f, front + 0.4f});
    ctx.draw(canopy, content::box({1.8f, 0.12f, 0.8f}), ctx.mat.trim, true);
    // The blocker repeats the canopy's dimensions, so a change to the mesh has to be made here as
    // well.
    canopy.addComponent<game::ViewBlocker>().size = {1.8f, 0.12f, 0.8f};
}

// A shop window across most of the ground floor under an awning, and the shop's name above.
void shopFront(BuildContext& ctx, GameObject& g, glm::vec3 size) {
    float front = size.z / 2, w = size.x - 1.0f;
    ctx.draw(ctx.node("ShopFrame", &g, {0, 1.4f, front + 0.02f}), panel({w, 2.6f}), ctx.mat.frame, true);
    // The offset leaves room for the door on the right. With w 11 the glass runs from -5.1 to 3.3
    // and the door from 4.05 to 5.15, both within the frame's 5.5. Shops are at least 9 m wide, so
    // the width stays positive.
    ctx.draw(ctx.node("ShopWindow", &g, {-0.9f, 1.35f, front + 0.05f}), panel({w - 2.6f, 2.0f}), ctx.mat.litPane, true);
    ctx.draw(ctx.node("Door", &g, {w / 2 - 0.9f, 1.1f, front + 0.05f}), panel({1.1f, 2.2f}), ctx.mat.pane, true);
    GameObject& awning = ctx.node("Awning", &g, {0, 2.85f, front + 0.6f});
    // Tilts the street edge down, and is set before draw and the blocker so that both use the
    // turned node.
    awning.transform.localRotation = glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0));
    ctx.draw(awning, content::box({w, 0.08f, 1.3f}),
             ctx.mat.awnings[std::size_t(ctx.deco.pick(int(ctx.mat.awnings.size())))], true);
    awning.addComponent<game::ViewBlocker>().size = {w, 0.08f, 1.3f};
    auto sign = panel({std::min(w, 6.0f), 0.6f});
    // Row 3 squeezes the face's v from 0..1 into 0.375..0.5. This changes the mesh, so each sign
    // needs one of its own.
    int row = ctx.deco.pick(kShopNames);
    // The atlas holds one name a row: the sign's face takes that row.
    for (auto& v : sign->vertices) v.uv.y = (float(row) + v.uv.y) / float(kShopNames);
    // The sign material is not in the palette, so drawing it as static keeps these UVs.
    ctx.draw(ctx.node("ShopSign", &g, {0, 3.45f, front + 0.06f}), sign, ctx.mat.shopSigns, true);
}

// Harbour sheds: a roller door big enough for a lorry beside a small side door.
void warehouseFront(BuildContext& ctx, GameObject& g, glm::vec3 size) {
    // The roller door takes 35% of the front up to 4 m: 2.8 m on an 8 m shed, and the full 4 m
    // from about 11.4 m upward.
    float front = size.z / 2, dw = std::min(4.0f, size.x * 0.35f);
    float x = ctx.deco.range(-0.2f, 0.2f) * size.x;
    ctx.draw(ctx.node("LoadingDoorFrame", &g, {x, 2.0f, front + 0.02f}), panel({dw + 0.4f, 4.0f}), ctx.mat.trim, true);
    ctx.draw(ctx.node("LoadingDoor", &g, {x, 1.9f, front + 0.05f}), panel({dw, 3.8f}, {1, 4}), ctx.mat.shutter, true);
    // The side door goes towards the roomier half of the front, away from the way the roller door
    // was shifted; a centred one puts it on the right.
    float side = x > 0 ? -1.0f : 1.0f;
    ctx.draw(ctx.node("Door", &g, {x + side * (dw / 2 + 1.5f), 1.1f, front + 0.05f}), panel({1.0f, 2.2f}),
             ctx.style->door, true);
}

// A hedge or a fence between the pavement and a house, open where the path meets the door.
void gardenEdge(BuildContext& ctx, GameObject* group, glm::vec2 c, glm::vec2 facing, glm::vec3 size) {
    glm::vec2 across = rightOf(facing);
    // The edge runs 1.8 m before the front wall. A front-row wall stands 3 m behind the pavement,
    // so 1.2 m is left between pavement and edge, enough to pass the check below on a straight
    // road.
    glm::vec2 line = c + facing * (size.z / 2 + 1.8f);
    // All roads are tested, not only the one faced, since a bend or side road may cut across the
    // garden. In that case nothing is built.
    for (const Road& r : ctx.level.roads) {
        const auto& pts = r.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (rectDistance(pts[i], pts[i + 1], line, facing, {size.x / 2, 0.4f}) <
                r.width / 2 + kPavementWidth + 0.3f)
                return;
    }
    bool hedge = ctx.deco.unit() < 0.5f;
    // What remains of half the front on either side of the opening: a 12 m house gets two pieces
    // of 5.2 m, each centred 3.4 m from the middle.
    float gap = 1.6f, piece = size.x / 2 - gap / 2;
    for (float s : {-1.0f, 1.0f}) {
        glm::vec2 at = line + across * (s * (gap / 2 + piece / 2));
        GameObject& g = ctx.node(hedge ? "Hedge" : "Fence", group, ground(at), headingOf(facing));
        if (hedge) {
            ctx.draw(g, footBox({piece, 1.0f, 0.7f}), ctx.mat.crowns.front(), true);
            ctx.solid(g, {piece, 1.0f, 0.7f});
            continue;
        }
        // One box covers the whole piece, so rails and posts need no colliders of their own. It
        // goes into out.solids but not into occupied.
        ctx.solid(g, {piece, 1.0f, 0.3f});
        for (float y : {0.35f, 0.75f})
            ctx.draw(ctx.node("Rail", &g, {0, y, 0}), content::box({piece, 0.1f, 0.05f}), ctx.mat.frame, true);
        // Posts stand about 1.2 m apart: a 5.2 m piece gets 5, spaced 1.3 m. The minimum of two
        // puts one at each end and keeps the division by posts - 1 from being by zero.
        int posts = std::max(2, int(std::round(piece / 1.2f)) + 1);
        for (int k = 0; k < posts; ++k)
            ctx.draw(ctx.node("FencePost", &g, {-piece / 2 + piece * float(k) / float(posts - 1), 0, 0}),
                     footBox({0.1f, 1.0f, 0.1f}), ctx.mat.frame, true);
    }
}

}  // namespace

// Must run after m.walls is filled and before the palette is finished. Colours are added as the
// styles are written, so moving one style before another shifts the texels.
std::vector<StreetStyle> streetStyles(const WorldMaterials& m, const Look& look, Palette& palette) {
    using engine::Pattern;
    auto paints = [&](std::initializer_list<glm::vec4> colours, Pattern finish) {
        std::vector<MaterialPtr> out;
        for (glm::vec4 c : colours) out.push_back(palette.add(c, finish));
        return out;
    };
    auto one = [&](glm::vec4 c) { return palette.add(c); };
    // The town's first look is the one it always had; the others are new streets of it.
    std::vector<StreetStyle> s(4);
    // Values go in by position: walls, frame, door, base, shutter, band, plinth. A null shutter
    // means windowGrid hangs none.
    s[0] = {m.walls, m.frame, m.door, m.trim, nullptr, false, !look.snow};
    if (look.snow) {
        s[1] = {paints({{0.60f, 0.20f, 0.16f, 1}, {0.50f, 0.18f, 0.15f, 1}, {0.68f, 0.28f, 0.20f, 1}}, Pattern::Brick),
                m.frame,
                one({0.20f, 0.22f, 0.25f, 1}),
                m.trim,
                nullptr,
                true,
                false};
        s[2] = {paints({{0.30f, 0.40f, 0.50f, 1}, {0.40f, 0.48f, 0.56f, 1}, {0.52f, 0.56f, 0.60f, 1}}, Pattern::Siding),
                one({0.85f, 0.55f, 0.15f, 1}),
                one({0.15f, 0.15f, 0.17f, 1}),
                m.dark,
                nullptr,
                false,
                true};
        s[3] = {paints({{0.22f, 0.22f, 0.24f, 1}, {0.30f, 0.26f, 0.22f, 1}, {0.40f, 0.32f, 0.24f, 1}}, Pattern::Render),
                one({0.95f, 0.95f, 0.92f, 1}),
                one({0.70f, 0.15f, 0.12f, 1}),
                m.trim,
                nullptr,
                true,
                false};
        return s;
    }
    // Brick terraces with cream frames, pastel rows with shutters, ochre houses with dark frames.
    s[1] = {paints({{0.62f, 0.30f, 0.22f, 1}, {0.55f, 0.27f, 0.20f, 1}, {0.70f, 0.42f, 0.30f, 1}}, Pattern::Brick),
            one({0.93f, 0.90f, 0.80f, 1}),
            one({0.12f, 0.30f, 0.20f, 1}),
            m.trim,
            nullptr,
            true,
            false};
    s[2] = {
        paints({{0.80f, 0.86f, 0.92f, 1}, {0.86f, 0.92f, 0.80f, 1}, {0.94f, 0.80f, 0.78f, 1}, {0.95f, 0.90f, 0.74f, 1}},
               Pattern::Siding),
        one({0.97f, 0.97f, 0.96f, 1}),
        one({0.20f, 0.30f, 0.60f, 1}),
        m.trim,
        one({0.25f, 0.45f, 0.40f, 1}),
        false,
        false};
    // The base course reuses the chimney's brick paint, which costs no further texel.
    s[3] = {paints({{0.85f, 0.70f, 0.45f, 1}, {0.78f, 0.62f, 0.42f, 1}, {0.90f, 0.82f, 0.64f, 1}}, Pattern::Render),
            one({0.30f, 0.30f, 0.32f, 1}),
            one({0.60f, 0.15f, 0.15f, 1}),
            m.chimney,
            one({0.55f, 0.20f, 0.18f, 1}),
            true,
            true};
    return s;
}

void building(BuildContext& ctx, GameObject* group, glm::vec2 base, glm::vec2 out, float width, int row) {
    bool harbour = ctx.look.snow;
    // The size is rolled before any test, so a spot refused later still uses up these three
    // numbers from the placement stream.
    glm::vec3 size{ctx.rng.range(8, harbour ? 18 : 13), ctx.rng.range(harbour ? 6 : 5, harbour ? 15 : 8),
                   ctx.rng.range(7, 12)};
    // About two in five back-row places are left empty. Only row 1 makes this roll.
    if (row == 1 && ctx.rng.unit() < 0.4f) return;
    // Counted from the road's centre line to the building's middle. Buildings are at most 12 m
    // deep and rows 16 m apart, so at least 4 m stays open between front and back rows.
    float offset = width / 2 + kPavementWidth + 3.0f + size.z / 2 + row * 16.0f;
    glm::vec2 c = base + out * offset;
    float radius = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
    if (!ctx.footprintClear(c, -out, {size.x / 2, size.z / 2})) return;
    // Recorded only after the check, or the building would block itself. The radius is the one
    // footprintClear uses, so two 12 by 9 m buildings need centres 15 m apart.
    ctx.occupied.push_back({c, radius});
    // The building's front (its local +Z) faces the road.
    float h = headingOf(-out);
    GameObject& g = ctx.node("Building", group, ground(c), h);
    // The street's style must be set and have at least one wall paint. A pick uses one number
    // however long the list is, so adding a paint does not shift the placement stream.
    MaterialPtr wall = ctx.style->walls[std::size_t(ctx.rng.pick(int(ctx.style->walls.size())))];
    ctx.draw(g, footBox(size), wall, true);
    // Only the walls' box is solid; roof, step and awning add nothing to it.
    ctx.solid(g, size);
    MaterialPtr roof = ctx.mat.roofs[std::size_t(ctx.rng.pick(int(ctx.mat.roofs.size())))];
    // Sheds always get flat roofs and skip this roll, as the harbour test comes first.
    bool pitched = !harbour && ctx.rng.unit() < 0.8f;
    if (pitched) pitchedRoof(ctx, g, size, wall, roof);
    else flatRoof(ctx, g, size, roof);
    // Only the front row shows its face to the road; the row behind gets windows alone.
    bool shop = row == 0 && !harbour && size.x >= 9.0f && ctx.deco.unit() < 0.45f;
    if (harbour) warehouseFront(ctx, g, size);
    else if (shop) shopFront(ctx, g, size);
    else houseFront(ctx, g, size);
    // Sheds and shops start at the second storey, so one less than 6 m high has no grid windows at
    // all.
    windowGrid(ctx, g, size, harbour ? 1 : shop ? 1 : 0);
    courses(ctx, g, size);
    // Only front-row houses roll for a garden edge, and gardenEdge may still decline for want of
    // room.
    if (row == 0 && !harbour && !shop && ctx.deco.unit() < 0.35f) gardenEdge(ctx, group, c, -out, size);
    ctx.out.buildings.push_back(&g);
}

}  // namespace content::world

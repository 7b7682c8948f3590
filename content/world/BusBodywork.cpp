// The painted shell with its windows, glass and frames, the trim, the doors and the front's
// fittings (destination display, plates, wipers).
#include <algorithm>
#include <cmath>

#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/world/BusBuild.h"
#include "game/presentation/BusMotion.h"

namespace content::world {

using engine::Mesh;
using engine::MeshRenderer;

namespace {

// Panes along [z0, z1] with pillars between them, leaving out the stretches in `skip`.
void panes(std::vector<Opening>& out, float z0, float z1, glm::vec2 band, const std::vector<glm::vec2>& skip) {
    // Each skip cuts a run into the part before it and the part after it, so a skip may fall
    // inside a run, overlap an end, miss it or swallow it whole. A run 0 to 10 with a skip 4 to 5
    // becomes 0 to 4 and 5 to 10.
    std::vector<glm::vec2> runs = {{z0, z1}};
    for (glm::vec2 s : skip) {
        std::vector<glm::vec2> next;
        for (glm::vec2 r : runs) {
            if (s.x > r.x) next.push_back({r.x, std::min(r.y, s.x)});
            if (s.y < r.y) next.push_back({std::max(r.x, s.y), r.y});
        }
        runs = next;
    }
    constexpr float kPillar = 0.14f;
    for (glm::vec2 r : runs) {
        // Shorter scraps stay solid wall; the shortest run kept still gives a pane 0.26 wide once
        // the pillar is taken off.
        if (r.y - r.x < 0.4f) continue;
        // Splits the run evenly at a pitch near 1.5: a run of 4.0 gives 3 panes at 1.33, each 1.19
        // wide. Runs under 0.75 round to zero, and the max gives them one pane instead of none.
        int n = std::max(1, int(std::lround((r.y - r.x) / 1.5f)));
        float step = (r.y - r.x) / float(n);
        for (int k = 0; k < n; ++k)
            out.push_back({r.x + k * step + kPillar / 2, r.x + (k + 1) * step - kPillar / 2, band.x, band.y});
    }
}

ShellPlan cabinPlan(BusBuild& bus, const std::vector<glm::vec2>& doorSpans, float doorTop) {
    const BusDimensions& b = bus.dims;
    ShellPlan s;
    s.bevel = kBevel;
    s.halfWidth = b.width / 2;
    s.bottom = b.clearance;
    s.top = b.height;
    s.back = -b.length / 2;
    s.front = bus.cabinFront();
    s.paintBack = -b.length / 2;
    s.paintLength = b.length;
    s.paintTop = b.height;
    s.paintHeight = b.height - b.clearance;
    float z0 = s.back + 0.45f, z1 = s.front - 0.3f;
    for (glm::vec2 band : bus.bands()) {
        panes(s.off, z0, z1, band, {});
        // Upstairs runs over the doors.
        panes(s.kerb, z0, z1, band, band.x < doorTop ? doorSpans : std::vector<glm::vec2>{});
    }
    // Sill and top have to equal the ones buildDoors uses, or the doors no longer match their
    // openings.
    for (glm::vec2 span : doorSpans) s.doorways.push_back({span.x, span.y, b.clearance + 0.05f, doorTop});
    glm::vec2 sc = bus.screen();
    float half = b.width / 2 - s.bevel - 0.12f;
    s.front_.push_back({-half, half, sc.x, sc.y});
    if (bus.index == 3) s.front_.push_back({-half, half, 2.55f, b.height - 0.3f});
    for (glm::vec2 band : bus.rearWindows()) s.rear.push_back({-half, half, band.x, band.y});
    return s;
}

std::string plateNumber(const BusBuild& bus) {
    static const char* kPlates[kBusCount] = {"QV 21 MB", "QV 10 CB", "QV 57 CH", "QV 43 DD"};
    return kPlates[bus.index];
}

}  // namespace

// Needs bus.parts.body and a first entry in bus.parts.paints beforehand. Cabin, bonnet and roof
// blocks go into one ShellMeshes, so the painted body ends up as a single mesh with one renderer.
void buildShell(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    std::vector<glm::vec2> doorSpans;
    for (const DoorLayout& l : bus.doorLayout()) doorSpans.push_back({l.z - l.width / 2, l.z + l.width / 2});
    float doorTop = bus.doorTop();
    ShellMeshes m;
    addShell(m, cabinPlan(bus, doorSpans, doorTop));
    if (bus.index == 0) {
        // The bonnet reuses the cabin plan, then replaces its extents and drops its openings; the
        // paint measures stay those of the whole bus. It starts 0.2 behind the cabin's front so
        // the two overlap, and its top at clearance + 0.95 stays 0.05 below the windscreen's foot
        // from screen().
        ShellPlan bonnet = cabinPlan(bus, {}, 0.0f);
        bonnet.halfWidth = b.width / 2 - 0.05f;
        bonnet.top = b.clearance + 0.95f;
        bonnet.back = bus.cabinFront() - 0.2f;
        bonnet.front = b.length / 2;
        bonnet.kerb.clear(), bonnet.off.clear(), bonnet.doorways.clear(), bonnet.front_.clear(), bonnet.rear.clear();
        bonnet.lined = false;
        addShell(m, bonnet);
    }
    if (bus.index == 1) addBlock(*m.body, {b.width * 0.6f, 0.28f, 2.6f}, {0, b.height + 0.14f, -1.2f});
    if (bus.index == 2) addBlock(*m.body, {b.width * 0.8f, 0.18f, b.length * 0.6f}, {0, b.height + 0.09f, -0.5f});
    // The upper deck's floor: 0.12 thick around 2.3, it spans 2.24 to 2.36. That lies between the
    // two window bands, and its top is the 2.36 on which seats() stands the upstairs rows.
    if (bus.index == 3) addBlock(*m.lining, {b.width - 0.16f, 0.12f, b.length - 0.4f}, {0, 2.3f, 0});
    m.finish();
    m.body->name = std::string(b.name) + " body";
    auto& body = bus.parts.body->addComponent<MeshRenderer>();
    body.mesh = m.body;
    body.material = bus.parts.paints[0];
    body.blobShadow = true;
    body.blobRadius = b.length * 0.55f;
    bus.parts.windows.push_back(&bus.part("Glass", bus.parts.body, {}, m.glass, bus.mat.glass));
    bus.part("WindowFrames", bus.parts.body, {}, m.frames, bus.mat.rubber);
    buildInterior(bus, m.lining);
}

// Bumpers, mirrors and the coach's luggage-bay line: one mesh of trim.
void buildTrim(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    auto m = std::make_shared<Mesh>();
    float front = b.length / 2, back = -b.length / 2, y = b.clearance + 0.15f;
    addBlock(*m, {b.width + 0.06f, 0.32f, 0.16f}, {0, y, front + 0.06f});
    addBlock(*m, {b.width + 0.06f, 0.32f, 0.16f}, {0, y, back - 0.06f});
    // Housings the rear lamps and the grille sit in, so they stand off the paint.
    for (float side : {-1.0f, 1.0f}) {
        glm::vec2 at = bus.clusterAt(side);
        // Overhangs the lenses of rearLamps() by 0.03 all round: they rise from at.y to at.y +
        // 0.8, this from at.y - 0.03 to at.y + 0.83. Its outer face at back - 0.04 stays 0.005
        // behind theirs.
        addBlock(*m, {0.32f, 0.86f, 0.04f}, {at.x, at.y + 0.4f, back - 0.02f});
    }
    glm::vec2 g = bus.grilleSpan();
    float gh = bus.grilleHalfWidth();
    addBlock(*m, {2 * gh + 0.08f, g.y - g.x + 0.08f, 0.04f}, {0, (g.x + g.y) / 2, back - 0.02f});
    float mirrorY = bus.index == 0 ? 1.85f : std::min(b.height - 0.7f, 2.4f), mirrorZ = bus.cabinFront() - 0.15f;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (b.width / 2 + 0.22f);
        addBlock(*m, {0.4f, 0.05f, 0.05f}, {side * (b.width / 2 + 0.05f), mirrorY + 0.3f, mirrorZ}, 0.0f);
        addBlock(*m, {0.06f, 0.36f, 0.05f}, {x, mirrorY + 0.12f, mirrorZ});
        addBlock(*m, {0.2f, 0.34f, 0.08f}, {x, mirrorY - 0.1f, mirrorZ + 0.02f});
        if (bus.index == 2)
            addBlock(*m, {0.03f, 0.7f, b.length * 0.45f}, {side * (b.width / 2 + 0.012f), b.clearance + 0.55f, -0.3f});
    }
    m->name = "trim";
    m->computeBounds();
    bus.part("Trim", bus.parts.body, {}, m, bus.mat.trim);
}

// Makes one door per layout entry and records how it opens. The doors and doorInfo lists are
// pushed together, so the same index means the same door in both.
void buildDoors(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    std::array<DoorLayout, 2> layout = bus.doorLayout();
    float top = bus.doorTop(), bottom = b.clearance + 0.05f;
    // The door is 0.05 thick, so this centre leaves its inner face 0.01 clear of the flank.
    float x = -(b.width / 2 + 0.035f);
    for (std::size_t k = 0; k < 2; ++k) {
        const DoorLayout& l = layout[k];
        DoorInfo info;
        info.motion = l.motion;
        info.closed = {x, (top + bottom) / 2, l.z};
        GameObject& door = bus.part(k == 0 ? "FrontDoor" : "RearDoor", bus.parts.body, info.closed,
                                    content::box({0.05f, top - bottom, l.width}), bus.parts.paints[0]);
        bus.part("DoorWindow", &door, {-0.03f, 0.25f, 0}, content::box({0.02f, (top - bottom) * 0.5f, l.width - 0.2f}),
                 bus.mat.doorGlass);
        // A sliding door 1.2 wide moves 0.12 outwards and 1.15 towards the rear, which leaves 0.05
        // of the doorway covered.
        if (l.motion == DoorInfo::Motion::Slide) {
            // Out from the body, then back along it.
            info.open = info.closed + glm::vec3(-0.12f, 0, -(l.width - 0.05f));
        } else {
            // The hinge is the vertical line at the door's front edge, so only x and z matter. A
            // hinged door is described by hinge and angle, and open keeps its default.
            info.hinge = {x, 0, l.z + l.width / 2};
            info.swingDegrees = 80.0f;
        }
        info.door = &door;
        bus.parts.doors.push_back(&door);
        bus.parts.doorInfo.push_back(info);
    }
}

// The destination display, the number plates and the wipers.
void buildFrontEnd(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    glm::vec2 sc = bus.screen();
    float front = bus.cabinFront(), dispW = b.width - 0.7f, dispH = bus.index == 3 ? 0.34f : 0.3f;
    // Placed 0.1 above the windscreen, but at least 0.14 below the roof. With a windscreen top at
    // height - 0.62 it centres at height - 0.37; on the minibus the cap applies and gives height -
    // 0.29. The double-decker's fixed 2.3 fits between its two front windows, which end at 1.95
    // and begin at 2.55.
    float dispY = bus.index == 3 ? 2.3f : std::min(sc.y + 0.1f + dispH / 2, b.height - 0.14f - dispH / 2);
    bus.parts.destinationBoard = paintSign("", 256, 32);
    paintDestination(*bus.parts.destinationBoard, "");
    auto dispMat = unlit({1, 1, 1, 1});
    dispMat->mainTexture = bus.parts.destinationBoard;
    dispMat->name = std::string(b.name) + " destination";
    dispMat->snowCover = 0.0f;
    auto dispMesh = std::make_shared<Mesh>();
    // Seen from ahead the bus's +X is on the right, so the words start at -X.
    addQuad(*dispMesh, {-dispW / 2, -dispH / 2, 0}, {dispW / 2, -dispH / 2, 0}, {dispW / 2, dispH / 2, 0},
            {-dispW / 2, dispH / 2, 0}, {0, 0, 1}, {0, 1}, {1, 0});
    dispMesh->computeBounds();
    bus.parts.destination = &bus.part("Destination", bus.parts.body, {0, dispY, front + 0.02f}, dispMesh, dispMat);

    // One plate material for both ends: one texture, and the same number front and back.
    auto plateMat = material(
        {1, 1, 1, 1},
        paintSign(plateNumber(bus), 128, 32,
                  {.ink = {0.05f, 0.05f, 0.05f, 1}, .board = {0.96f, 0.86f, 0.2f, 1}, .bold = true, .margin = 3}));
    plateMat->snowCover = 0.0f;
    auto plates = std::make_shared<Mesh>();
    float py = b.clearance + 0.15f, pw = 0.52f, ph = 0.13f;
    for (float end : {1.0f, -1.0f}) {
        float z = end * (b.length / 2 + 0.15f);
        // Left and right swap with the sign of end, so the number reads the right way round for
        // someone facing either plate.
        glm::vec3 l{-end * pw / 2, py - ph / 2, z}, r{end * pw / 2, py - ph / 2, z};
        addQuad(*plates, l, r, r + glm::vec3(0, ph, 0), l + glm::vec3(0, ph, 0), {0, 0, end}, {0, 1}, {1, 0});
    }
    plates->computeBounds();
    bus.part("Plates", bus.parts.body, {}, plates, plateMat);

    auto blade = content::box({0.03f, std::min(0.9f, (sc.y - sc.x) * 0.8f), 0.03f});
    for (float side : {1.0f, -1.0f}) {
        // An empty pivot at the windscreen's foot carries the blade, so turning the pivot sweeps
        // it. The blade is raised by 0.4 of the windscreen's height, half its own length while
        // that is under the 0.9 cap, which puts its lower end at the pivot.
        GameObject& pivot = bus.scene.create("Wiper", bus.parts.body);
        pivot.transform.localPosition = {side * 0.3f - 0.15f, sc.x + 0.05f, front + 0.05f};
        auto& r = bus.part("WiperBlade", &pivot, {0, (sc.y - sc.x) * 0.4f, 0}, blade, bus.mat.rubber);
        (void)r;
        bus.parts.wipers.push_back(&pivot);
    }
    // The root must already have its BusMotion, as the result is dereferenced at once. The wipers
    // are handed over after the loop has filled the list.
    auto& motion = *bus.parts.root->getComponent<game::BusMotion>();
    motion.wipers = bus.parts.wipers;
    motion.body = bus.parts.body;
}

}  // namespace content::world

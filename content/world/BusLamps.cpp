// Head lamps with their beams, indicators, and the rear clusters with the brake halos and grille.
#include "content/assets/Meshes.h"
#include "content/world/BusBuild.h"

namespace content::world {

using engine::Mesh;

namespace {

void frontLamps(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    float front = b.length / 2 + 0.02f, y = b.clearance + 0.55f;
    for (float side : {1.0f, -1.0f}) {
        auto& list = side > 0 ? bus.parts.indicatorsLeft : bus.parts.indicatorsRight;
        float x = side * (b.width / 2 - kBevel - 0.12f);
        list.push_back(&bus.part("IndicatorFront", bus.parts.body, {x, y, front}, content::box({0.22f, 0.15f, 0.04f}),
                                 bus.mat.amber));
        bus.parts.headLamps.push_back(&bus.part("Headlight", bus.parts.body, {side * (b.width / 2 - 0.45f), y, front},
                                                content::box({0.4f, 0.2f, 0.04f}), bus.mat.head));
        // The beam's pool on the road ahead, lit at dusk.
        auto& beam = bus.scene.create("HeadlightBeam", bus.parts.root).addComponent<engine::PointLight>();
        beam.gameObject().transform.localPosition = {side * 0.8f, 1.2f, front + 5.0f};
        beam.color = {1.0f, 0.95f, 0.85f};
        beam.range = 9.0f;
        beam.intensity = 2.0f;
    }
}

void grille(const BusBuild& bus, Mesh& m, float z) {
    float half = bus.grilleHalfWidth(), y0 = bus.grilleSpan().x, y1 = bus.grilleSpan().y;
    glm::vec2 u = fittingU(Fitting::Grille);
    float slats = (y1 - y0) / 0.1f;  // one slat a hand's width, however tall the grille
    addQuad(m, {-half, y0, z}, {half, y0, z}, {half, y1, z}, {-half, y1, z}, {0, 0, -1}, {u.x, slats / 8.0f}, {u.y, 0});
}

// Each rear corner carries an upright cluster, bottom to top: reversing lamp, brake, tail and
// indicator. The lenses that never light share one draw; what lights has its own object.
void rearLamps(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    const float back = -b.length / 2, lens = back - 0.045f;
    auto tails = std::make_shared<Mesh>(), fittings = std::make_shared<Mesh>();
    auto sheet = [&](Fitting f, float x0, float x1, float y0, float y1) {
        glm::vec2 u = fittingU(f);
        addQuad(*fittings, {x0, y0, lens}, {x1, y0, lens}, {x1, y1, lens}, {x0, y1, lens}, {0, 0, -1}, {u.x, 1},
                {u.y, 0});
    };
    for (float side : {1.0f, -1.0f}) {
        glm::vec2 at = bus.clusterAt(side);
        float x0 = at.x - 0.13f, x1 = at.x + 0.13f, y = at.y;
        sheet(Fitting::White, x0, x1, y, y + 0.16f);
        sheet(Fitting::Brake, x0, x1, y + 0.18f, y + 0.38f);
        addQuad(*tails, {x0, y + 0.4f, lens}, {x1, y + 0.4f, lens}, {x1, y + 0.58f, lens}, {x0, y + 0.58f, lens},
                {0, 0, -1});
        sheet(Fitting::Amber, x0, x1, y + 0.6f, y + 0.8f);
        auto& list = side > 0 ? bus.parts.indicatorsLeft : bus.parts.indicatorsRight;
        list.push_back(&bus.part("IndicatorRear", bus.parts.body, {at.x, y + 0.7f, lens - 0.008f},
                                 content::box({0.26f, 0.2f, 0.01f}), bus.mat.amber));
        // A touch larger than the brake lens, so it reads as a glow round it.
        GameObject& halo = bus.part("BrakeHalo", bus.parts.body, {at.x, y + 0.28f, lens - 0.012f},
                                    content::box({0.3f, 0.24f, 0.01f}), bus.mat.halo);
        halo.setActive(false);
        bus.parts.brakeLights.push_back(&halo);
    }
    grille(bus, *fittings, lens);
    tails->computeBounds();
    fittings->computeBounds();
    bus.parts.tailLamps.push_back(&bus.part("TailLights", bus.parts.body, {}, tails, bus.mat.tail));
    bus.part("RearFittings", bus.parts.body, {}, fittings, bus.mat.fittings);
}

}  // namespace

void buildLamps(BusBuild& bus) {
    frontLamps(bus);
    rearLamps(bus);
}

}  // namespace content::world

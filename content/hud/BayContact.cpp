/*
 * Lays a coloured pad over a station sensor and turns it from yellow to green when the sensor
 * latches. addBayContact gives the pad's renderer and the BayContact one shared material, so
 * light() recolours the pad without touching the mesh. The change arrives through the latch's
 * callback, with no polling.
 */
#include "content/hud/BayContact.h"

#include <algorithm>

#include "content/assets/Meshes.h"
#include "content/world/WorldBuilder.h"
#include "game/passengers/backFind.h"
#include "game/passengers/frontFind.h"

namespace content {

namespace {

constexpr glm::vec4 kPadIdle{0.95f, 0.85f, 0.25f, 1.0f};
constexpr glm::vec4 kPadLit{0.25f, 1.0f, 0.4f, 1.0f};
constexpr glm::vec3 kPadGlow{0.15f, 0.7f, 0.25f};

}  // namespace

void BayContact::light(bool on) {
    lit = on;
    if (!paint) return;
    paint->color = on ? kPadLit : kPadIdle;
    paint->emission = on ? kPadGlow : glm::vec3(0.0f);
}

BayContact* addBayContact(engine::Scene& s, engine::GameObject& sensor, bool front) {
    auto* box = sensor.getComponent<engine::BoxCollider>();
    if (!box) return nullptr;
    // Over the sensor's own box, a little above the lane paint.
    engine::GameObject& pad = s.create(front ? "FrontMarker" : "BackMarker", &sensor);
    pad.transform.localPosition = {0.0f, world::kMarkY + 0.01f, 0.0f};
    auto& mr = pad.addComponent<engine::MeshRenderer>();
    const glm::vec3& size = box->size;
    // Narrower than the box but at least 1 wide: a 4 wide box gives 2.2, a 2 wide one 1.
    mr.mesh = plane({std::max(size.x - 1.8f, 1.0f), size.z * 0.7f});
    mr.material = std::make_shared<engine::Material>();
    mr.material->name = "ContactMarker";
    auto& bc = sensor.addComponent<BayContact>();
    bc.front = front;
    bc.paint = mr.material;
    // Needs bc.paint set first, since this call gives the new material its idle colours.
    bc.light(false);
    // Holds a reference to the contact, so the contact must live as long as the latch can call it.
    auto hear = [&bc] {
        if (!bc.lit) bc.light(true);
    };
    if (front) {
        if (auto* latch = sensor.getComponent<game::frontFind>()) latch->onLatch = hear;
    } else if (auto* latch = sensor.getComponent<game::backFind>()) {
        latch->onLatch = hear;
    }
    return &bc;
}

}  // namespace content

/*
 * Turns a table of four sizes into complete buses in a scene. A request picks a row, wraps it in a
 * BusBuild and runs the part builders one after another; they share that object and record what
 * they create in its parts, which are returned at the end. The order matters: camera mounts and
 * door clips read the recorded door data, and the clips also need the motion component that the
 * wheel step adds to the root. Indices outside the table fall back to the first bus throughout.
 */
#include "content/world/BusModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/assets/Textures.h"
#include "content/world/BusBuild.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Translate.h"
#include "game/vehicle/BusModel.h"
#include "game/presentation/BusMotion.h"

namespace content::world {

using engine::Mesh;
using engine::MeshRenderer;

namespace {

// Fills in the values that follow from the others, so the table can't contradict itself. The axle
// list must not be empty and must run front to back.
BusDimensions makeDimensions(const char* name, float L, float W, float H, float mass, float wr, float clr,
                             std::vector<float> axles, std::array<glm::vec3, 3> paints) {
    // Braced initialisers run left to right, so the wheelbase is taken before the list is moved
    // away. For the minibus it is 2.3 - (-1.9) = 4.2 m.
    BusDimensions s{name, L, W, H, axles.front() - axles.back(), mass, wr, clr, std::move(axles), {}, {}, paints};
    // The box spans underside to roof and leaves the clearance open: the minibus gets a height of
    // 2.75 - 0.30 = 2.45 centred at y 1.525.
    s.colliderSize = {W, H - clr, L};
    s.colliderCenter = {0, clr + (H - clr) / 2, 0};
    return s;
}

// Names are shown in the garage, translated there.
const BusDimensions kDimensions[kBusCount] = {
    makeDimensions(engine::N_("Minibus"), 7.0f, 2.2f, 2.75f, 4500, 0.38f, 0.30f, {2.3f, -1.9f},
                   {glm::vec3{0.95f, 0.76f, 0.10f}, {0.20f, 0.45f, 0.85f}, {0.20f, 0.62f, 0.35f}}),
    makeDimensions(engine::N_("City bus"), 10.5f, 2.5f, 3.1f, 11000, 0.50f, 0.32f, {3.0f, -2.6f},
                   {glm::vec3{0.82f, 0.12f, 0.12f}, {0.12f, 0.32f, 0.72f}, {0.95f, 0.52f, 0.10f}}),
    makeDimensions(engine::N_("Coach"), 12.2f, 2.55f, 3.6f, 14000, 0.52f, 0.40f, {3.9f, -2.4f, -3.0f},
                   {glm::vec3{0.80f, 0.81f, 0.86f}, {0.42f, 0.20f, 0.58f}, {0.08f, 0.52f, 0.55f}}),
    makeDimensions(engine::N_("Double-decker"), 13.8f, 2.55f, 4.3f, 16500, 0.52f, 0.32f, {4.6f, -2.4f, -3.0f},
                   {glm::vec3{0.78f, 0.08f, 0.10f}, {0.10f, 0.45f, 0.22f}, {0.10f, 0.16f, 0.38f}}),
};

// Liveries multiply the paint colour: plain, a dark waist band, and a two-tone skirt.
std::shared_ptr<engine::Texture> livery(int scheme) {
    // No texture means the bare paint colour.
    if (scheme == 0) return nullptr;
    // The pattern changes only with the row, so 8 columns are enough. Sampling at row centres puts
    // the dark band on rows 22 to 28.
    return paint(scheme == 1 ? "livery band" : "livery two-tone", 8, 64, byPixel([scheme](int, int y) {
                     float v = (y + 0.5f) / 64.0f;
                     if (scheme == 1) return glm::vec3(v > 0.34f && v < 0.46f ? 0.45f : 1.0f);
                     return glm::vec3(v < 0.40f ? 0.55f : (v < 0.46f ? 1.25f : 1.0f));
                 }));
}

// quatLookAt aims local -Z, so the direction is negated to aim +Z, the bus's forward axis. The
// points must differ and must not lie straight above one another, or the rotation is undefined.
glm::quat lookRotation(glm::vec3 from, glm::vec3 to) {
    return glm::quatLookAt(-glm::normalize(to - from), glm::vec3(0, 1, 0));
}

// `open` 0 shut .. 1 fully open.
void poseDoor(const DoorInfo& d, float open) {
    if (d.motion == DoorInfo::Motion::Slide) {
        d.door->transform.localPosition = glm::mix(d.closed, d.open, open);
        return;
    }
    // Position and rotation are both worked out from the shut pose, not from the last frame, so no
    // error builds up. A centre 0.5 behind the hinge turned by 90 degrees lands 0.5 towards -X,
    // outside the kerb side.
    glm::quat q = glm::angleAxis(glm::radians(d.swingDegrees * open), glm::vec3(0, 1, 0));
    glm::vec3 pivot(d.hinge.x, d.closed.y, d.hinge.z);
    d.door->transform.localPosition = pivot + q * (d.closed - pivot);
    d.door->transform.localRotation = q;
}

// Needs the doors built first: the kerb point and the side camera both take their place along the
// bus from door 0.
void points(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    float doorZ = bus.parts.doorInfo[0].closed.z;
    bus.parts.doorPoint = &bus.scene.create("DoorPoint", bus.parts.root);
    // A boarding walk ends when the bus enters the passenger's volume, so a passenger standing
    // on the door point must reach into the solid body (which may be wider than the drawn one).
    float half = std::max(b.width, game::BusModel::forIndex(bus.index).width) / 2;
    // The 0.1 is the overlap: the volume's inner edge ends that far inside the wider of the two
    // bodies.
    bus.parts.doorPoint->transform.localPosition = {-(half + kPassengerVolumeWidth / 2 - 0.1f), 0, doorZ};

    glm::vec3 side{-(b.width / 2 + 5.5f), 2.6f, doorZ + 5.0f};
    bus.parts.sideCameraMount = &bus.scene.create("SideCameraMount", bus.parts.root);
    bus.parts.sideCameraMount->transform.localPosition = side;
    // Aims 1.2 above the door point, so that point must be placed before this line.
    bus.parts.sideCameraMount->transform.localRotation =
        lookRotation(side, bus.parts.doorPoint->transform.localPosition.get() + glm::vec3(0, 1.2f, 0));

    // Ahead of the windscreen at the driver's eye: inside, the view would be the lining's.
    glm::vec3 eye{0.45f, std::min(b.height - 0.5f, 2.2f), b.length / 2 + 0.6f};
    bus.parts.frontCameraMount = &bus.scene.create("FrontCameraMount", bus.parts.root);
    bus.parts.frontCameraMount->transform.localPosition = eye;
    // A drop of 0.14 per unit ahead tilts the view down by about 8 degrees.
    bus.parts.frontCameraMount->transform.localRotation = lookRotation(eye, eye + glm::vec3(0, -0.14f, 1));

    // Over the kerb-side shoulder, far enough out and back that the flank is seen whole.
    glm::vec3 mirror{-(b.width / 2 + 2.2f), b.height + 0.9f, -b.length / 2 - 4.5f};
    bus.parts.mirrorCameraMount = &bus.scene.create("MirrorCameraMount", bus.parts.root);
    bus.parts.mirrorCameraMount->transform.localPosition = mirror;
    bus.parts.mirrorCameraMount->transform.localRotation =
        lookRotation(mirror, {-b.width / 2 + 0.4f, b.height * 0.45f, b.length / 2 + 10.0f});

    // Makes one small trigger that moves with the root. The scene owns the object; the returned
    // pointer only refers to it.
    auto contact = [&](const char* name, const char* tag, float z) {
        GameObject& g = bus.scene.create(name, bus.parts.root);
        g.tag = tag;
        g.transform.localPosition = {0, 1.0f, z};
        auto& c = g.addComponent<engine::BoxCollider>();
        c.size = glm::vec3(0.6f);
        c.isTrigger = true;
        return &g;
    };
    // Half the cube's 0.6 is 0.3, so its outer face is flush with the end of the bus: on the
    // minibus it spans z 2.9 to 3.5.
    bus.parts.frontContact = contact("FrontContact", "FrontCube", b.length / 2 - 0.3f);
    bus.parts.backContact = contact("BackContact", "BackCube", -b.length / 2 + 0.3f);
}

// Opening takes a second; the stop is released 5 s after it starts and the doors swing
// shut as the bus pulls away.
void doorClip(BusBuild& bus) {
    auto& anim = bus.parts.root->addComponent<engine::Animator>();
    // The clips outlive the BusBuild, so they hold their own copy of the door list instead of a
    // reference to it. The door objects it points to must still exist whenever a clip is sampled.
    std::vector<DoorInfo> doors = bus.parts.doorInfo;
    auto clip = [doors](bool opening) {
        engine::AnimationClip c;
        c.length = opening ? 1.0 : 0.8;
        c.loop = false;
        c.sample = [doors, opening](GameObject&, double t) {
            // Closing runs the same curve backwards over 0.8 s: at t = 0.4 the doors are half
            // open. smoothstep clamps, so a time past the end holds the final pose.
            float f = glm::smoothstep(0.0f, 1.0f, float(opening ? t : 1.0 - t / 0.8));
            for (const DoorInfo& d : doors) poseDoor(d, f);
        };
        return c;
    };
    anim.clips[bus.parts.doorClip] = clip(true);
    std::string closing = "closeDoorBus" + std::to_string(bus.index + 1);
    anim.clips[closing] = clip(false);
    // The result is dereferenced unchecked, which relies on buildWheels having put a BusMotion on
    // the root.
    auto& motion = *bus.parts.root->getComponent<game::BusMotion>();
    motion.openClip = bus.parts.doorClip;
    motion.closeClip = closing;
}

// Root and shell come before the builders because parts hang from them, and the last two steps
// read what earlier ones recorded.
BusParts assemble(BusBuild& bus, GameObject* parent) {
    const BusDimensions& b = bus.dims;
    BusParts& p = bus.parts;
    p.index = bus.index;
    p.doorClip = "openDoorBus" + std::to_string(bus.index + 1);
    for (std::size_t k = 0; k < 3; ++k) {
        p.paints[k] = material({b.paintColours[k], 1.0f}, livery(int(k)));
        surface(*p.paints[k], 0.35f, 0.5f, 1.0f);  // glossy paint
        p.paints[k]->name = std::string(b.name) + " paint " + std::to_string(k + 1);
        p.paints[k]->roughness = 0.3f;  // glossy paint
        p.paints[k]->specular = 0.5f;
    }
    p.root = &bus.scene.create(b.name, parent);
    // Everything drawn but the wheels hangs from the shell, so the body can lean over them.
    p.body = &bus.scene.create("Shell", p.root);
    buildShell(bus);
    buildTrim(bus);
    buildDoors(bus);
    buildWheels(bus);
    buildLamps(bus);
    buildFrontEnd(bus);
    points(bus);
    doorClip(bus);
    // Hands back a copy; its object pointers stay good because the scene holds the objects.
    return p;
}

}  // namespace

// The reference is to a constant table, so callers may keep it.
const BusDimensions& busDimensions(int index) { return kDimensions[index >= 0 && index < kBusCount ? index : 0]; }

void paintDestination(engine::Texture& board, const std::string& words) {
    repaintSign(board, words,
                {.ink = {1.0f, 0.66f, 0.1f, 1}, .board = {0.03f, 0.03f, 0.03f, 1}, .bold = true, .margin = 3});
}

// An index too high gives bus 0, not the last one: 7 builds a minibus. The corrected index is the
// one stored, so clip names match the bus that was built.
BusParts buildBus(engine::Scene& scene, int index, const MaterialSet& tyres, GameObject* parent) {
    int i = index >= 0 && index < kBusCount ? index : 0;
    BusBuild bus(scene, i, kDimensions[i], tyres);
    return assemble(bus, parent);
}

}  // namespace content::world

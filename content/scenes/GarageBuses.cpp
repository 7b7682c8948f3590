#include "content/scenes/GarageBuses.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/assets/Meshes.h"
#include "content/world/BusShell.h"

namespace content {

using engine::GameObject;
using world::addBlock;
using world::addShell;
using world::ShellMeshes;
using world::ShellSpec;

namespace {

struct Box {
    glm::vec3 size, centre;
};

// What makes each bus recognisable: proportions, axles, window bands, door places, colours.
struct Shape {
    const char* name;
    float length, height, width;
    std::vector<Box> extraBody;      // merged into the body mesh (a bonnet, say)
    float bodyZ;                     // centre of the main box along the bus
    std::vector<float> axles;        // z of each axle
    std::vector<glm::vec2> windows;  // (centre height above the body's floor, band height)
    std::vector<float> doorsZ;       // two door leaves
    float doorWidth;
    glm::vec4 schemes[3];
};

constexpr float kClearance = 0.35f;
constexpr float kTyreRadius = 0.5f;

const Shape& shape(int index) {
    static const Shape shapes[kDisplayBusCount] = {
        {"City bus",
         10.0f,
         2.9f,
         2.5f,
         {},
         0.0f,
         {3.2f, -3.0f},
         {{1.85f, 1.0f}},
         {3.9f, -0.3f},
         1.2f,
         {{0.96f, 0.76f, 0.10f, 1}, {0.20f, 0.60f, 0.30f, 1}, {0.92f, 0.92f, 0.90f, 1}}},
        {"Coach",
         12.0f,
         3.4f,
         2.55f,
         {},
         0.0f,
         {3.9f, -3.2f, -4.5f},
         {{2.2f, 1.2f}},
         {5.1f, -0.6f},
         1.0f,
         {{0.15f, 0.35f, 0.75f, 1}, {0.70f, 0.72f, 0.75f, 1}, {0.14f, 0.14f, 0.16f, 1}}},
        {"Double-decker",
         10.5f,
         4.3f,
         2.5f,
         {},
         0.0f,
         {3.3f, -3.0f},
         {{1.5f, 0.9f}, {3.35f, 0.9f}},
         {4.1f, -0.5f},
         1.1f,
         {{0.80f, 0.10f, 0.10f, 1}, {0.45f, 0.20f, 0.60f, 1}, {0.95f, 0.90f, 0.75f, 1}}},
        {"School bus",
         8.6f,
         3.0f,
         2.4f,
         {{{2.2f, 1.25f, 1.8f}, {0.0f, -0.875f, 4.3f}}},
         -0.9f,
         {4.1f, -3.4f},
         {{1.9f, 0.95f}},
         {2.75f, 2.15f},
         0.6f,
         {{1.00f, 0.65f, 0.05f, 1}, {0.10f, 0.55f, 0.60f, 1}, {0.55f, 0.75f, 0.20f, 1}}},
    };
    return shapes[index];
}

// The body as a bevelled shell in its own frame (centred on the body box), with its window bands
// and windscreen open, glazed and lined, so the seats' side of the glass reads from the turntable.
ShellMeshes displayShell(const Shape& sh) {
    ShellSpec spec;
    spec.halfWidth = sh.width / 2;
    spec.bottom = -sh.height / 2;
    spec.top = sh.height / 2;
    spec.back = -sh.length / 2;
    spec.front = sh.length / 2;
    spec.bevel = 0.14f;
    spec.paintBack = spec.back;
    spec.paintLength = sh.length;
    spec.paintTop = spec.top;
    spec.paintHeight = sh.height;
    for (glm::vec2 w : sh.windows) {
        float y0 = w.x - w.y / 2 - sh.height / 2, y1 = w.x + w.y / 2 - sh.height / 2;
        float z0 = spec.back + 0.5f, z1 = spec.front - 0.45f;
        int n = std::max(1, int(std::lround((z1 - z0) / 1.5f)));
        float step = (z1 - z0) / float(n);
        for (int k = 0; k < n; ++k) spec.kerb.push_back({z0 + k * step + 0.07f, z0 + (k + 1) * step - 0.07f, y0, y1});
    }
    spec.off = spec.kerb;
    float half = sh.width * 0.45f - spec.bevel;
    spec.front_.push_back(
        {-half, half, sh.height * 0.66f - sh.height * 0.225f - sh.height / 2,
         std::min(sh.height * 0.66f + sh.height * 0.225f - sh.height / 2, spec.top - spec.bevel - 0.1f)});
    ShellMeshes m;
    addShell(m, spec);
    for (std::size_t i = 0; i < sh.extraBody.size(); ++i) {
        glm::vec3 c = sh.extraBody[i].centre;
        c.z -= sh.bodyZ;
        addBlock(*m.body, sh.extraBody[i].size, c);
    }
    m.finish();
    m.body->name = "displayBusBody";
    return m;
}

GameObject& part(engine::Scene& s, const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> mat, glm::vec3 pos) {
    GameObject& g = s.create(name, parent);
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
    g.transform.localPosition = pos;
    return g;
}

}  // namespace

const char* displayBusName(int index) { return shape(game::keys::clampIndex(index, kDisplayBusCount)).name; }

game::MaterialList displayTyreSets() {
    game::MaterialList sets = {material({0.08f, 0.08f, 0.09f, 1}), material({0.62f, 0.12f, 0.10f, 1}),
                               material({0.60f, 0.72f, 0.84f, 1})};
    const char* names[] = {"tyres: standard", "tyres: sport", "tyres: winter"};
    for (int i = 0; i < 3; ++i) sets[i]->name = names[i];
    return sets;
}

DisplayBus buildDisplayBus(engine::Scene& s, int index, GameObject* parent,
                           const std::shared_ptr<engine::Material>& tyreSet) {
    const Shape& sh = shape(index);
    DisplayBus bus;
    for (int k = 0; k < 3; ++k) {
        bus.paints.push_back(material(sh.schemes[k]));
        bus.paints.back()->name = std::string(sh.name) + " scheme " + std::to_string(k + 1);
    }
    static const auto glass = material({0.12f, 0.16f, 0.22f, 1});
    static const auto trim = material({0.10f, 0.10f, 0.11f, 1});
    static const auto lamp = unlit({1.0f, 0.95f, 0.75f, 1});

    GameObject& root = s.create(sh.name, parent);
    bus.root = &root;
    const float floorY = kClearance;
    const float midY = floorY + sh.height * 0.5f;

    ShellMeshes shell = displayShell(sh);
    bus.body = &part(s, "Body", &root, shell.body, bus.paints[0], {0, midY, sh.bodyZ});
    bus.body->getComponent<engine::MeshRenderer>()->blobShadow = true;
    bus.body->getComponent<engine::MeshRenderer>()->blobRadius = sh.length * 0.55f;
    static const auto clear = material({0.30f, 0.40f, 0.46f, 0.4f});
    static const auto lining = material({0.72f, 0.70f, 0.64f, 1});
    part(s, "Glass", bus.body, shell.glass, clear, {});
    part(s, "WindowFrames", bus.body, shell.frames, trim, {});
    part(s, "Interior", bus.body, shell.lining, lining, {});

    const float front = sh.bodyZ + sh.length * 0.5f;
    part(s, "Bumper", &root, box({sh.width + 0.04f, 0.3f, sh.length + 0.1f}), trim, {0, floorY + 0.15f, sh.bodyZ});
    const float noseZ = sh.extraBody.empty() ? front : sh.extraBody[0].centre.z + sh.extraBody[0].size.z * 0.5f;
    const float lampY = sh.extraBody.empty() ? floorY + 0.6f : floorY + 0.8f;
    for (float x : {-sh.width * 0.35f, sh.width * 0.35f})
        part(s, "Headlamp", &root, box({0.35f, 0.2f, 0.04f}), lamp, {x, lampY, noseZ + 0.03f});

    // Doors on the kerb side (+X), just proud of the body so they read as separate panels.
    for (float z : sh.doorsZ) {
        GameObject& d = part(s, "Door", &root, box({0.06f, sh.height * 0.72f, sh.doorWidth}), bus.paints[0],
                             {sh.width * 0.5f + 0.03f, floorY + sh.height * 0.38f, z});
        bus.doors.push_back(&d);
        part(s, "DoorGlass", &d, box({0.02f, sh.height * 0.35f, sh.doorWidth * 0.7f}), glass,
             {0.03f, sh.height * 0.1f, 0});
    }

    auto tyreMesh = cylinder(kTyreRadius, 0.34f, 18);
    static const auto hub = material({0.75f, 0.75f, 0.78f, 1});
    for (float z : sh.axles)
        for (float side : {-1.0f, 1.0f}) {
            GameObject& t =
                part(s, "Tyre", &root, tyreMesh, tyreSet, {side * (sh.width * 0.5f - 0.12f), kTyreRadius, z});
            t.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
            part(s, "Hub", &t, cylinder(kTyreRadius * 0.45f, 0.36f, 12), hub, {0, 0, 0});
            bus.tyres.push_back(&t);
        }
    return bus;
}

}  // namespace content

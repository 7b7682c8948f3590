/*
 * Builds the drawn parts of road vehicles and trains under a node the caller supplies, with the
 * front towards +z and the wheels resting on y = 0. A road vehicle gets a paint material of its
 * own and then goes to the car or the van builder; trains are put together separately. Both paths
 * cut hulls from shell plans and share one set of glass, lamp and wheel materials. The painted
 * body has to be the vehicle's first child, because the blob shadow is attached there and the
 * parked cars swap that child's material.
 */
#include "content/world/TrafficModels.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"
#include "content/world/BusShell.h"
#include "game/presentation/RollingWheels.h"

namespace content::world {

using engine::GameObject;
using engine::Mesh;
using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

namespace {

struct Looks {
    MaterialPtr glass, darkGlass, head, tail, wheel, chassis, lining;
};

// Shared by every vehicle of a run: nobody recolours them.
const Looks& looks() {
    // Built on the first call and kept from then on. The pointers are shared, so changing one of
    // these materials changes every vehicle and train that uses it; paint is therefore made
    // elsewhere.
    static const Looks l = [] {
        Looks k;
        k.glass = material({0.32f, 0.40f, 0.46f, 0.55f});
        k.darkGlass = material({0.10f, 0.13f, 0.17f, 1});
        k.head = unlit({1.0f, 0.97f, 0.86f, 1});
        k.tail = material({0.6f, 0.05f, 0.05f, 1});
        k.head->name = "head lamp";
        k.tail->name = "tail lamp";
        k.chassis = material({0.09f, 0.09f, 0.1f, 1});
        k.lining = material({0.62f, 0.60f, 0.55f, 1});
        // A tyre round a five-spoke rim; the tread reads the dark corner.
        k.wheel = material({1, 1, 1, 1}, painted("traffic wheel", 64, 64, [](float u, float v, int, int) {
                               glm::vec2 p{u * 2 - 1, v * 2 - 1};
                               float r = glm::length(p), a = std::atan2(p.y, p.x);
                               // Beyond 0.62 is tyre, within 0.16 is hub. Between them the
                               // absolute sine of 2.5 times the angle repeats every 72 degrees,
                               // which gives five spokes and no seam where atan2 jumps from pi to
                               // -pi.
                               float g = r > 0.62f ? 0.07f
                                                   : (r < 0.16f || std::abs(std::sin(a * 2.5f)) < 0.4f ? 0.72f : 0.22f);
                               return glm::vec4(glm::vec3(g), 1.0f);
                           }));
        k.head->nightEmission = {1.4f, 1.3f, 1.1f};
        k.tail->nightEmission = {0.9f, 0.06f, 0.04f};
        k.lining->nightEmission = {0.30f, 0.27f, 0.20f};
        for (auto* m : {&k.glass, &k.darkGlass}) {
            (*m)->roughness = 0.05f;
            (*m)->specular = 0.9f;
        }
        for (auto* m : {&k.head, &k.tail, &k.wheel, &k.chassis, &k.lining}) (*m)->snowCover = 0.0f;
        return k;
    }();
    return l;
}

// Faces with a mostly sideways normal are the tread. Their uv of 0.01 maps to about (-0.98,
// -0.98), radius 1.39, which is past the 0.62 limit and so lands on tyre colour, while the two
// ends keep the rim picture.
MeshPtr wheelMesh(float radius, float width) {
    auto m = cylinder(radius, width, 14);
    for (auto& v : m->vertices)
        if (std::abs(v.normal.y) < 0.5f) v.uv = {0.01f, 0.01f};
    return m;
}

// The mesh must not be null, and its geometry must be complete by now, since the bounds are
// computed here. One mesh may be passed several times, as the wheels do.
GameObject& drawn(engine::Scene& s, const std::string& name, GameObject* parent, glm::vec3 at, MeshPtr mesh,
                  MaterialPtr mat) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    auto& r = g.addComponent<engine::MeshRenderer>();
    mesh->computeBounds();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
    return r.gameObject();
}

// A closed box with no windows or lining, its paint area spanning the full length and height.
// Callers add openings and switch the lining on before the plan reaches addShell.
ShellPlan block(float halfWidth, float bottom, float top, float back, float front, float bevel) {
    ShellPlan s;
    s.halfWidth = halfWidth;
    s.bottom = bottom;
    s.top = top;
    s.back = back;
    s.front = front;
    s.bevel = bevel;
    s.paintBack = back;
    s.paintLength = front - back;
    s.paintTop = top;
    s.paintHeight = top - bottom;
    s.lined = false;
    return s;
}

// A glasshouse whose top is shorter than its foot: sloping screens front and back.
void addCabin(Mesh& m, float hw0, float hw1, float y0, float y1, glm::vec2 foot, glm::vec2 top) {
    glm::vec3 b[4] = {{-hw0, y0, foot.x}, {hw0, y0, foot.x}, {hw0, y0, foot.y}, {-hw0, y0, foot.y}};
    glm::vec3 t[4] = {{-hw1, y1, top.x}, {hw1, y1, top.x}, {hw1, y1, top.y}, {-hw1, y1, top.y}};
    // The mean of two opposite corners at the foot and two at the top lies inside the cabin, so a
    // normal pointing towards it is facing inwards and gets flipped below.
    glm::vec3 c = (b[0] + b[2] + t[0] + t[2]) * 0.25f;
    for (int k = 0; k < 4; ++k) {
        int n = (k + 1) % 4;
        glm::vec3 normal = glm::normalize(glm::cross(b[n] - b[k], t[k] - b[k]));
        if (glm::dot(normal, (b[k] + b[n]) * 0.5f - c) < 0) normal = -normal;
        addQuad(m, b[k], b[n], t[n], t[k], normal);
    }
    addQuad(m, t[0], t[1], t[2], t[3], {0, 1, 0});
}

// Shares rather than metres, so one shape fits any size. On a 4.2 m saloon the roof runs from
// -0.18 to -0.02, that is from z = -0.76 to -0.08.
struct CarShape {
    float beltline;                 // share of the height where the glass starts
    glm::vec2 cabinFoot, cabinTop;  // z ranges as shares of the length, rear first
};

// The default is the estate, whose rear glass is almost upright: foot at -0.47, top at -0.46. Vans
// and lorries never get here, as drawVehicle sends them to the other builder.
CarShape shapeOf(CarBody b) {
    switch (b) {
        case CarBody::Hatchback: return {0.52f, {-0.46f, 0.14f}, {-0.42f, -0.08f}};
        case CarBody::Saloon: return {0.5f, {-0.28f, 0.16f}, {-0.18f, -0.02f}};
        default: return {0.5f, {-0.47f, 0.16f}, {-0.46f, -0.04f}};
    }
}

// Left and right lamps go into one mesh per colour, so a vehicle needs two lamp draws instead of
// four.
void lamps(engine::Scene& s, GameObject& v, glm::vec3 size, float y, float inset) {
    auto head = std::make_shared<Mesh>(), tail = std::make_shared<Mesh>();
    for (float x : {-1.0f, 1.0f}) {
        float cx = x * (size.x / 2 - inset);
        addBlock(*head, {0.32f, 0.14f, 0.04f}, {cx, y, size.z / 2 + 0.01f});
        addBlock(*tail, {0.28f, 0.16f, 0.04f}, {cx, y + 0.05f, -size.z / 2 - 0.01f});
    }
    drawn(s, "HeadLamps", &v, {}, head, looks().head);
    drawn(s, "TailLamps", &v, {}, tail, looks().tail);
}

void wheels(engine::Scene& s, GameObject& v, glm::vec3 size, float radius, std::initializer_list<float> axles,
            bool parked) {
    // Only moving vehicles get the rolling component; for a parked one the pointer stays null and
    // the wheels are plain children.
    auto* roll = parked ? nullptr : &v.addComponent<game::RollingWheels>();
    if (roll) roll->radius = radius;
    auto mesh = wheelMesh(radius, 0.24f);
    for (float z : axles)
        for (float x : {-1.0f, 1.0f}) {
            GameObject& w = drawn(s, "Wheel", &v, {x * (size.x / 2 - 0.1f), radius, z}, mesh, looks().wheel);
            // The cylinder's axis is y, so a quarter turn about z lays it across the vehicle.
            w.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
            if (roll) roll->wheels.push_back(&w);
        }
}

// Low hull first, then the glass cabin, which starts at the belt where the hull ends. The body
// must be drawn before anything else to become the first child.
void car(engine::Scene& s, GameObject& v, CarBody kind, glm::vec3 size, const MaterialPtr& paint, bool parked) {
    CarShape sh = shapeOf(kind);
    float belt = size.y * sh.beltline, hw = size.x / 2, L = size.z;
    ShellMeshes m;
    addShell(m, block(hw, 0.28f, belt, -L / 2, L / 2, 0.12f));
    float roofFront = sh.cabinTop.y * L, roofBack = sh.cabinTop.x * L;
    // The roof panel joins the body mesh so that it takes the paint, while the cabin below it is
    // all dark glass.
    addBlock(*m.body, {size.x * 0.8f, 0.05f, roofFront - roofBack + 0.05f},
             {0, size.y - 0.02f, (roofFront + roofBack) / 2});
    drawn(s, "Body", &v, {}, m.body, paint);
    auto cabin = std::make_shared<Mesh>();
    addCabin(*cabin, hw - 0.06f, hw - 0.2f, belt, size.y - 0.04f, sh.cabinFoot * L, sh.cabinTop * L);
    drawn(s, "Cabin", &v, {}, cabin, looks().darkGlass);
    lamps(s, v, size, belt - 0.15f, 0.3f);
    wheels(s, v, size, 0.32f, {L / 2 - 0.85f, -L / 2 + 0.8f}, parked);
}

// A van is one shell, its cab as long as the vehicle. A lorry has a 2.2 m cab at 82% of the height
// and a separate load box 0.15 m behind it.
void van(engine::Scene& s, GameObject& v, glm::vec3 size, const MaterialPtr& paint, bool lorry, bool parked) {
    float hw = size.x / 2, L = size.z, cabLen = lorry ? 2.2f : L;
    float cabTop = lorry ? size.y * 0.82f : size.y;
    ShellMeshes m;
    ShellPlan cab = block(hw, lorry ? 0.55f : 0.3f, cabTop, L / 2 - cabLen, L / 2, 0.15f);
    // For a van 2.3 m high this is 0.3 + 2.0 * 0.45 = 1.2, so the windscreen spans 1.2 to 2.1.
    float glassFoot = cab.bottom + (cabTop - cab.bottom) * 0.45f;
    cab.front_.push_back({-hw + 0.25f, hw - 0.25f, glassFoot, cabTop - 0.2f});
    cab.kerb.push_back({L / 2 - 1.3f, L / 2 - 0.45f, glassFoot, cabTop - 0.25f});
    // Copied after the kerb window is added, so both sides match.
    cab.off = cab.kerb;
    addShell(m, cab);
    drawn(s, "Body", &v, {}, m.body, paint);
    m.finish();
    drawn(s, "Glass", &v, {}, m.glass, looks().darkGlass);
    if (lorry) {
        ShellMeshes load;
        addShell(load, block(hw, 0.75f, size.y, -L / 2, L / 2 - cabLen - 0.15f, 0.06f));
        // A beam under cab and load closes the gap between them; it shares the load's mesh and
        // colour.
        addBlock(*load.body, {size.x * 0.7f, 0.25f, L - 0.3f}, {0, 0.55f, 0});
        drawn(s, "Load", &v, {}, load.body, material({0.78f, 0.78f, 0.74f, 1}));
    }
    lamps(s, v, size, lorry ? 0.9f : 0.75f, 0.25f);
    float r = lorry ? 0.5f : 0.38f;
    // The lorry's rear axles stand 1.1 m apart, which leaves 0.1 m between tyres of radius 0.5. A
    // bigger radius needs wider spacing.
    if (lorry) wheels(s, v, size, r, {L / 2 - 1.1f, -L / 2 + 2.2f, -L / 2 + 1.1f}, parked);
    else wheels(s, v, size, r, {L / 2 - 0.9f, -L / 2 + 0.9f}, parked);
}

}  // namespace

// Any variant is valid for a car, even a negative one: -1 % 3 is -1, plus 3 is 2, giving the
// estate. Vans and trucks ignore it.
CarBody carBody(VehicleKind kind, int variant) {
    if (kind == VehicleKind::Van) return CarBody::Van;
    if (kind == VehicleKind::Truck) return CarBody::Lorry;
    static const CarBody kCars[] = {CarBody::Hatchback, CarBody::Saloon, CarBody::Estate};
    return kCars[((variant % 3) + 3) % 3];
}

// The node should have no children yet, or the shadow would go to an older child instead of the
// body.
void drawVehicle(engine::Scene& s, GameObject& v, CarBody body, glm::vec3 size, glm::vec4 paint, bool parked) {
    MaterialPtr coat = material(paint);
    coat->roughness = 0.35f;
    coat->specular = 0.5f;
    if (body == CarBody::Van || body == CarBody::Lorry) van(s, v, size, coat, body == CarBody::Lorry, parked);
    else car(s, v, body, size, coat, parked);
    if (auto* r = v.children().front()->getComponent<engine::MeshRenderer>()) {
        r->blobShadow = true;
        r->blobRadius = size.z / 2;
    }
}

// The train's origin is the middle of its length and the locomotive leads at +z. One rolling
// component on the train collects the axles of every car.
void drawTrain(engine::Scene& s, GameObject& train, int cars, float carLength, float gap) {
    float total = float(cars) * carLength + float(cars - 1) * gap;
    auto& roll = train.addComponent<game::RollingWheels>();
    roll.radius = 0.45f;
    // Both wheels and the axle between them in one drum: from the side only its ends show.
    auto axle = wheelMesh(0.45f, 2.9f);
    auto under = std::make_shared<Mesh>();
    for (int c = 0; c < cars; ++c) {
        // With three cars of 10 m and a gap of 1 m the total is 32, so the centres fall at 11, 0
        // and -11.
        float z = total / 2 - carLength / 2 - float(c) * (carLength + gap);
        bool loco = c == 0;
        GameObject& car = s.create(loco ? "Locomotive" : "Carriage", &train);
        car.transform.localPosition = {0, 0, z};
        ShellMeshes m;
        ShellPlan plan = block(1.5f, 1.0f, loco ? 3.8f : 3.6f, -carLength / 2, carLength / 2, loco ? 0.3f : 0.22f);
        if (loco) {
            plan.front_.push_back({-1.1f, -0.08f, 2.5f, 3.3f});
            plan.front_.push_back({0.08f, 1.1f, 2.5f, 3.3f});
            plan.kerb.push_back({carLength / 2 - 2.0f, carLength / 2 - 0.9f, 2.3f, 3.2f});
        } else {
            plan.lined = true;
            // Windows 1.3 m wide with 0.4 m between them, ending over 1 m short of the front. A 10
            // m carriage gets four, starting at -3.8, -2.1, -0.4 and 1.3.
            for (float wz = -carLength / 2 + 1.2f; wz + 1.3f < carLength / 2 - 1.0f; wz += 1.7f)
                plan.kerb.push_back({wz, wz + 1.3f, 2.1f, 3.0f});
        }
        plan.off = plan.kerb;
        addShell(m, plan);
        m.finish();
        glm::vec4 paint = loco ? glm::vec4(0.78f, 0.16f, 0.12f, 1) : glm::vec4(0.26f, 0.36f, 0.48f, 1);
        drawn(s, "Body", &car, {}, m.body, material(paint));
        // Carriage glass is see-through and needs the lining drawn behind it; the locomotive's is
        // opaque and has none.
        drawn(s, "Glass", &car, {}, m.glass, loco ? looks().darkGlass : looks().glass);
        if (!loco) drawn(s, "Interior", &car, {}, m.lining, looks().lining);
        for (float bz : {carLength / 2 - 2.0f, -carLength / 2 + 2.0f}) {
            // This mesh hangs on the train, so the car's z is added; the axles are children of the
            // car and leave it out.
            addBlock(*under, {2.4f, 0.5f, 2.8f}, {0, 0.75f, z + bz});
            for (float az : {-0.9f, 0.9f}) {
                GameObject& w = drawn(s, "Axle", &car, {0, 0.45f, bz + az}, axle, looks().wheel);
                w.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
                roll.wheels.push_back(&w);
            }
        }
    }
    // Drawn after the loop, once the blocks of all cars are in the one mesh.
    drawn(s, "Underframe", &train, {}, under, looks().chassis);
}

}  // namespace content::world

#include "content/world/BusModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/BusModel.h"

namespace content::world {

using engine::Mesh;
using engine::MeshRenderer;
using MaterialPtr = std::shared_ptr<engine::Material>;

namespace {

BusDimensions makeDimensions(const char* name, float L, float W, float H, float mass, float wr, float clr,
                             std::vector<float> axles, std::array<glm::vec3, 3> paints) {
    BusDimensions s{name, L, W, H, axles.front() - axles.back(), mass, wr, clr, std::move(axles), {}, {}, paints};
    s.colliderSize = {W, H - clr, L};
    s.colliderCenter = {0, clr + (H - clr) / 2, 0};
    return s;
}

const BusDimensions kDimensions[kBusCount] = {
    makeDimensions("Minibus", 7.0f, 2.2f, 2.75f, 4500, 0.38f, 0.30f, {2.3f, -1.9f},
                   {glm::vec3{0.95f, 0.76f, 0.10f}, {0.20f, 0.45f, 0.85f}, {0.20f, 0.62f, 0.35f}}),
    makeDimensions("City bus", 10.5f, 2.5f, 3.1f, 11000, 0.50f, 0.32f, {3.0f, -2.6f},
                   {glm::vec3{0.82f, 0.12f, 0.12f}, {0.12f, 0.32f, 0.72f}, {0.95f, 0.52f, 0.10f}}),
    makeDimensions("Coach", 12.2f, 2.55f, 3.6f, 14000, 0.52f, 0.40f, {3.9f, -2.4f, -3.0f},
                   {glm::vec3{0.80f, 0.81f, 0.86f}, {0.42f, 0.20f, 0.58f}, {0.08f, 0.52f, 0.55f}}),
    makeDimensions("Double-decker", 13.8f, 2.55f, 4.3f, 16500, 0.52f, 0.32f, {4.6f, -2.4f, -3.0f},
                   {glm::vec3{0.78f, 0.08f, 0.10f}, {0.10f, 0.45f, 0.22f}, {0.10f, 0.16f, 0.38f}}),
};

// Appends a box to a mesh: the body is one mesh so one material paints all of it.
void appendBox(Mesh& m, glm::vec3 size, glm::vec3 centre) {
    auto part = content::box(size);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (auto v : part->vertices) {
        v.position += centre;
        m.vertices.push_back(v);
    }
    for (auto i : part->indices) m.indices.push_back(base + i);
}

// Liveries multiply the paint colour: plain, a dark waist band, and a two-tone skirt.
std::shared_ptr<engine::Texture> livery(int scheme) {
    if (scheme == 0) return nullptr;
    return paint(scheme == 1 ? "livery band" : "livery two-tone", 8, 64, byPixel([scheme](int, int y) {
                     float v = (y + 0.5f) / 64.0f;
                     if (scheme == 1) return glm::vec3(v > 0.34f && v < 0.46f ? 0.45f : 1.0f);
                     return glm::vec3(v < 0.40f ? 0.55f : (v < 0.46f ? 1.25f : 1.0f));
                 }));
}

std::shared_ptr<engine::Texture> tyreTexture(int set) {
    return paint(set == 1 ? "tyre whitewall" : "tyre sport", 64, 64, byPixel([set](int x, int y) {
                     float r = glm::length(glm::vec2(x - 31.5f, y - 31.5f)) / 32.0f;
                     if (r < 0.50f) return set == 1 ? glm::vec3(0.80f) : glm::vec3(0.25f);  // rim
                     if (r > 0.58f && r < 0.72f) return set == 1 ? glm::vec3(0.95f) : glm::vec3(0.85f, 0.10f, 0.08f);
                     return glm::vec3(0.09f);
                 }));
}

glm::quat lookRotation(glm::vec3 from, glm::vec3 to) {
    return glm::quatLookAt(-glm::normalize(to - from), glm::vec3(0, 1, 0));
}

class BusBuilder {
public:
    BusBuilder(engine::Scene& s, int index, const MaterialSet& tyres)
        : s_(s), i_(index), dims_(kDimensions[index]), tyres_(tyres) {
        glass_ = material({0.16f, 0.22f, 0.28f, 1});
        trim_ = material({0.12f, 0.12f, 0.13f, 1});
        metal_ = material({0.70f, 0.71f, 0.74f, 1});
        amber_ = unlit({1.0f, 0.62f, 0.05f, 1});
        tail_ = material({0.45f, 0.04f, 0.04f, 1});
        halo_ = unlit({1.0f, 0.12f, 0.08f, 1});
        head_ = unlit({1.0f, 0.98f, 0.88f, 1});
    }

    BusParts run(GameObject* parent) {
        const BusDimensions& b = dims_;
        p_.index = i_;
        p_.doorClip = "openDoorBus" + std::to_string(i_ + 1);
        for (int k = 0; k < 3; ++k) {
            p_.paints[std::size_t(k)] = material({b.paintColours[std::size_t(k)], 1.0f}, livery(k));
            p_.paints[std::size_t(k)]->name = std::string(b.name) + " paint " + std::to_string(k + 1);
            p_.paints[std::size_t(k)]->roughness = 0.3f;  // glossy paint
            p_.paints[std::size_t(k)]->specular = 0.5f;
        }
        p_.root = &s_.create(b.name, parent);
        p_.body = p_.root;
        auto& body = p_.root->addComponent<MeshRenderer>();
        body.mesh = bodyMesh();
        body.material = p_.paints[0];
        body.blobShadow = true;
        body.blobRadius = b.length * 0.55f;

        windows();
        doors();
        wheels();
        lamps();
        points();
        doorClip();
        return p_;
    }

private:
    GameObject& part(const std::string& name, GameObject* parent, glm::vec3 pos, std::shared_ptr<Mesh> mesh,
                     MaterialPtr mat) {
        GameObject& g = s_.create(name, parent);
        g.transform.localPosition = pos;
        auto& r = g.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.material = std::move(mat);
        return g;
    }

    // z of the front face of the passenger space (the minibus has a bonnet ahead of it).
    float cabinFront() const { return i_ == 0 ? dims_.length / 2 - 0.9f : dims_.length / 2; }

    std::shared_ptr<Mesh> bodyMesh() const {
        const BusDimensions& b = dims_;
        auto m = std::make_shared<Mesh>();
        float bodyH = b.height - b.clearance;
        if (i_ == 0) {
            float cabinLen = b.length - 0.9f;
            appendBox(*m, {b.width, bodyH, cabinLen}, {0, b.clearance + bodyH / 2, -0.45f});
            appendBox(*m, {b.width - 0.1f, 0.95f, 0.9f}, {0, b.clearance + 0.475f, b.length / 2 - 0.45f});
        } else {
            appendBox(*m, {b.width, bodyH, b.length}, {0, b.clearance + bodyH / 2, 0});
            if (i_ == 1) appendBox(*m, {b.width * 0.6f, 0.28f, 2.6f}, {0, b.height + 0.14f, -1.2f});
            if (i_ == 2) appendBox(*m, {b.width * 0.8f, 0.18f, b.length * 0.6f}, {0, b.height + 0.09f, -0.5f});
        }
        m->name = std::string(b.name) + " body";
        m->computeBounds();
        return m;
    }

    void windows() {
        const BusDimensions& b = dims_;
        float rearZ = -b.length / 2 + 0.5f, frontZ = cabinFront() - 0.35f;
        auto band = [&](float y0, float y1) {
            for (float side : {-1.0f, 1.0f})
                p_.windows.push_back(&part("SideWindows", p_.root,
                                           {side * (b.width / 2 + 0.01f), (y0 + y1) / 2, (rearZ + frontZ) / 2},
                                           content::box({0.04f, y1 - y0, frontZ - rearZ}), glass_));
        };
        float low = b.clearance + (i_ == 2 ? 1.35f : 0.85f);
        if (i_ == 3) {
            band(1.2f, 2.05f);
            band(2.55f, b.height - 0.3f);
        } else {
            band(low, b.height - 0.32f);
        }
        float screenTop = b.height - 0.25f, screenBottom = i_ == 0 ? b.clearance + 1.0f : b.clearance + 0.7f;
        p_.windows.push_back(&part("Windscreen", p_.root, {0, (screenTop + screenBottom) / 2, cabinFront() + 0.02f},
                                   content::box({b.width - 0.2f, screenTop - screenBottom, 0.04f}), glass_));
        p_.windows.push_back(&part("RearWindow", p_.root, {0, b.height - 0.75f, -b.length / 2 - 0.02f},
                                   content::box({b.width - 0.5f, 0.7f, 0.04f}), glass_));
        // Bumpers and the coach's luggage-bay line: trim, not paint.
        part("FrontBumper", p_.root, {0, b.clearance + 0.15f, b.length / 2 + 0.05f},
             content::box({b.width, 0.3f, 0.12f}), trim_);
        part("RearBumper", p_.root, {0, b.clearance + 0.15f, -b.length / 2 - 0.05f},
             content::box({b.width, 0.3f, 0.12f}), trim_);
        if (i_ == 2)
            for (float side : {-1.0f, 1.0f})
                part("LuggageBay", p_.root, {side * (b.width / 2 + 0.012f), b.clearance + 0.55f, -0.3f},
                     content::box({0.03f, 0.7f, b.length * 0.45f}), trim_);
    }

    void doors() {
        const BusDimensions& b = dims_;
        struct Layout {
            float z, width;
            DoorInfo::Motion motion;
        };
        std::array<Layout, 2> layout;
        switch (i_) {
            case 0: layout = {{{1.25f, 0.9f, DoorInfo::Motion::Hinge}, {-0.6f, 1.2f, DoorInfo::Motion::Slide}}}; break;
            case 1: layout = {{{4.25f, 1.1f, DoorInfo::Motion::Slide}, {-0.2f, 1.2f, DoorInfo::Motion::Slide}}}; break;
            case 2: layout = {{{5.2f, 1.0f, DoorInfo::Motion::Hinge}, {0.2f, 0.9f, DoorInfo::Motion::Hinge}}}; break;
            default: layout = {{{5.9f, 1.1f, DoorInfo::Motion::Slide}, {0.0f, 1.2f, DoorInfo::Motion::Slide}}}; break;
        }
        float top = std::min(b.height - 0.3f, b.clearance + 2.1f), bottom = b.clearance + 0.05f;
        float x = -(b.width / 2 + 0.035f);
        for (std::size_t k = 0; k < 2; ++k) {
            const Layout& l = layout[k];
            DoorInfo info;
            info.motion = l.motion;
            info.closed = {x, (top + bottom) / 2, l.z};
            GameObject& door = part(k == 0 ? "FrontDoor" : "RearDoor", p_.root, info.closed,
                                    content::box({0.05f, top - bottom, l.width}), p_.paints[0]);
            part("DoorWindow", &door, {-0.03f, 0.25f, 0}, content::box({0.02f, (top - bottom) * 0.5f, l.width - 0.2f}),
                 glass_);
            if (l.motion == DoorInfo::Motion::Slide) {
                // Out from the body, then back along it.
                info.open = info.closed + glm::vec3(-0.12f, 0, -(l.width - 0.05f));
            } else {
                info.hinge = {x, 0, l.z + l.width / 2};
                info.swingDegrees = 80.0f;
            }
            info.door = &door;
            p_.doors.push_back(&door);
            p_.doorInfo.push_back(info);
        }
    }

    void wheels() {
        const BusDimensions& b = dims_;
        auto tyreMesh = cylinder(b.wheelRadius, 0.32f, 18);
        auto hubMesh = cylinder(b.wheelRadius * 0.5f, 0.34f, 12);
        for (float z : b.axleZ)
            for (float side : {-1.0f, 1.0f}) {
                GameObject& t =
                    part("Tyre", p_.root, {side * (b.width / 2 - 0.1f), b.wheelRadius, z}, tyreMesh, tyres_[0]);
                t.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
                part("Hub", &t, {0, 0, 0}, hubMesh, metal_);
                p_.tyres.push_back(&t);
            }
    }

    void lamps() {
        const BusDimensions& b = dims_;
        float front = b.length / 2 + 0.02f, back = -b.length / 2 - 0.02f, y = b.clearance + 0.55f;
        for (float side : {1.0f, -1.0f}) {
            auto& list = side > 0 ? p_.indicatorsLeft : p_.indicatorsRight;
            float x = side * (b.width / 2 - 0.15f);
            list.push_back(
                &part("IndicatorFront", p_.root, {x, y, front}, content::box({0.25f, 0.15f, 0.04f}), amber_));
            list.push_back(
                &part("IndicatorRear", p_.root, {x, y + 0.35f, back}, content::box({0.25f, 0.15f, 0.04f}), amber_));
            part("Headlight", p_.root, {side * (b.width / 2 - 0.45f), y, front}, content::box({0.4f, 0.2f, 0.04f}),
                 head_);
            glm::vec3 tailAt{side * (b.width / 2 - 0.45f), y + 0.35f, back};
            part("TailLight", p_.root, tailAt, content::box({0.35f, 0.3f, 0.04f}), tail_);
            GameObject& halo =
                part("BrakeHalo", p_.root, tailAt + glm::vec3(0, 0, -0.03f), content::box({0.7f, 0.6f, 0.02f}), halo_);
            halo.setActive(false);
            p_.brakeLights.push_back(&halo);
        }
    }

    void points() {
        const BusDimensions& b = dims_;
        float doorZ = p_.doorInfo[0].closed.z;
        p_.doorPoint = &s_.create("DoorPoint", p_.root);
        // A boarding walk ends when the bus enters the passenger's volume, so a passenger standing
        // on the door point must reach into the solid body (which may be wider than the drawn one).
        float half = std::max(b.width, game::BusModel::forIndex(i_).width) / 2;
        p_.doorPoint->transform.localPosition = {-(half + kPassengerVolumeWidth / 2 - 0.1f), 0, doorZ};

        glm::vec3 side{-(b.width / 2 + 5.5f), 2.6f, doorZ + 5.0f};
        p_.sideCameraMount = &s_.create("SideCameraMount", p_.root);
        p_.sideCameraMount->transform.localPosition = side;
        p_.sideCameraMount->transform.localRotation =
            lookRotation(side, p_.doorPoint->transform.localPosition + glm::vec3(0, 1.2f, 0));

        glm::vec3 eye{0.45f, std::min(b.height - 0.5f, 2.2f), cabinFront() - 0.4f};
        p_.frontCameraMount = &s_.create("FrontCameraMount", p_.root);
        p_.frontCameraMount->transform.localPosition = eye;
        p_.frontCameraMount->transform.localRotation = lookRotation(eye, eye + glm::vec3(0, -0.14f, 1));

        auto contact = [&](const char* name, const char* tag, float z) {
            GameObject& g = s_.create(name, p_.root);
            g.tag = tag;
            g.transform.localPosition = {0, 1.0f, z};
            auto& c = g.addComponent<engine::BoxCollider>();
            c.size = glm::vec3(0.6f);
            c.isTrigger = true;
            return &g;
        };
        p_.frontContact = contact("FrontContact", "FrontCube", b.length / 2 - 0.3f);
        p_.backContact = contact("BackContact", "BackCube", -b.length / 2 + 0.3f);
    }

    // Opening takes a second; the stop is released 5 s after it starts, doors left open.
    void doorClip() {
        auto& anim = p_.root->addComponent<engine::Animator>();
        engine::AnimationClip clip;
        clip.length = 1.0;
        clip.loop = false;
        std::vector<DoorInfo> doors = p_.doorInfo;
        clip.sample = [doors](GameObject&, double t) {
            float f = glm::smoothstep(0.0f, 1.0f, float(t));
            for (const DoorInfo& d : doors) {
                if (d.motion == DoorInfo::Motion::Slide) {
                    d.door->transform.localPosition = glm::mix(d.closed, d.open, f);
                } else {
                    glm::quat q = glm::angleAxis(glm::radians(d.swingDegrees * f), glm::vec3(0, 1, 0));
                    glm::vec3 arm = d.closed - glm::vec3(d.hinge.x, d.closed.y, d.hinge.z);
                    d.door->transform.localPosition = glm::vec3(d.hinge.x, d.closed.y, d.hinge.z) + q * arm;
                    d.door->transform.localRotation = q;
                }
            }
        };
        anim.clips[p_.doorClip] = clip;
    }

    engine::Scene& s_;
    int i_;
    const BusDimensions& dims_;
    const MaterialSet& tyres_;
    BusParts p_;
    MaterialPtr glass_, trim_, metal_, amber_, tail_, halo_, head_;
};

}  // namespace

const BusDimensions& busDimensions(int index) { return kDimensions[index >= 0 && index < kBusCount ? index : 0]; }

MaterialSet makeTyreMaterials() {
    MaterialSet set = {material({0.10f, 0.10f, 0.10f, 1}), material({1, 1, 1, 1}, tyreTexture(1)),
                       material({1, 1, 1, 1}, tyreTexture(2))};
    const char* names[] = {"tyre standard", "tyre whitewall", "tyre sport"};
    for (std::size_t k = 0; k < 3; ++k) set[k]->name = names[k];
    return set;
}

BusParts buildBus(engine::Scene& scene, int index, const MaterialSet& tyres, GameObject* parent) {
    int i = index >= 0 && index < kBusCount ? index : 0;
    return BusBuilder(scene, i, tyres).run(parent);
}

}  // namespace content::world

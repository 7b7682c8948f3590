#include "content/world/BusModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/assets/Textures.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Translate.h"
#include "content/world/BusShell.h"
#include "game/vehicle/BusModel.h"
#include "game/vehicle/BusMotion.h"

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
    if (scheme == 0) return nullptr;
    return paint(scheme == 1 ? "livery band" : "livery two-tone", 8, 64, byPixel([scheme](int, int y) {
                     float v = (y + 0.5f) / 64.0f;
                     if (scheme == 1) return glm::vec3(v > 0.34f && v < 0.46f ? 0.45f : 1.0f);
                     return glm::vec3(v < 0.40f ? 0.55f : (v < 0.46f ? 1.25f : 1.0f));
                 }));
}

// Set 2 (sport) wears a red sidewall ring; set 3 (winter) a pale one and a siped grey tread.
std::shared_ptr<engine::Texture> tyreTexture(int set) {
    return paint(set == 1 ? "tyre sport" : "tyre winter", 64, 64, byPixel([set](int x, int y) {
                     float r = glm::length(glm::vec2(x - 31.5f, y - 31.5f)) / 32.0f;
                     if (r < 0.50f) return set == 1 ? glm::vec3(0.25f) : glm::vec3(0.80f);  // rim
                     if (r > 0.58f && r < 0.72f)
                         return set == 1 ? glm::vec3(0.85f, 0.10f, 0.08f) : glm::vec3(0.70f, 0.84f, 0.95f);
                     if (set == 2 && (x + y) % 6 == 0) return glm::vec3(0.22f);
                     return glm::vec3(0.09f);
                 }));
}

// Five spokes on a dished disc, so a turning wheel shows that it turns.
std::shared_ptr<engine::Texture> rimTexture() {
    return painted("bus rim", 64, 64, [](float u, float v, int, int) {
        glm::vec2 p{u * 2 - 1, v * 2 - 1};
        float r = glm::length(p), a = std::atan2(p.y, p.x);
        float spoke = std::abs(std::sin(a * 2.5f));
        float shade = r < 0.22f ? 0.55f : (r > 0.86f ? 0.7f : (spoke < 0.35f ? 1.0f : 0.28f));
        return glm::vec4(glm::vec3(shade), 1.0f);
    });
}

// Every pane's uv runs 0..1 over it: two diagonal streaks of sky across each, so glass reads as
// glass even where the sun is not in it.
std::shared_ptr<engine::Texture> glassSheen() {
    return painted("bus glass sheen", 32, 32, [](float u, float v, int, int) {
        float d = u + (1.0f - v);
        float streak = std::max(1.0f - std::abs(d - 0.8f) / 0.14f, 1.0f - std::abs(d - 1.12f) / 0.05f);
        float k = std::clamp(streak, 0.0f, 1.0f);
        return glm::vec4(glm::vec3(0.75f + 0.25f * k), 0.7f + 0.3f * k);
    });
}

// The rear's small parts on one sheet, so they share a draw: amber and white lenses, a dark red
// brake lens (the brake halo lights over it) and the engine grille's slats.
enum class Fitting { Amber, White, Brake, Grille };
std::shared_ptr<engine::Texture> fittingsTexture() {
    return painted("bus rear fittings", 64, 64, [](float u, float v, int, int) {
        // Lenses get a fine prism grid so they glint rather than read as flat paint.
        float prism = 0.85f + 0.15f * float((int(u * 64) + int(v * 64)) % 2);
        glm::vec3 c;
        if (u < 0.25f) c = glm::vec3(0.95f, 0.55f, 0.08f) * prism;
        else if (u < 0.5f) c = glm::vec3(0.86f, 0.87f, 0.88f) * prism;
        else if (u < 0.75f) c = glm::vec3(0.42f, 0.03f, 0.03f) * prism;
        else c = std::fmod(v * 8.0f, 1.0f) < 0.55f ? glm::vec3(0.20f, 0.20f, 0.21f) : glm::vec3(0.03f);
        return glm::vec4(c, 1.0f);
    });
}
// The middle of a fitting's column on the sheet, clear of its neighbours' edges.
glm::vec2 fittingU(Fitting f) {
    float u0 = 0.25f * float(int(f));
    return {u0 + 0.04f, u0 + 0.21f};
}

glm::quat lookRotation(glm::vec3 from, glm::vec3 to) {
    return glm::quatLookAt(-glm::normalize(to - from), glm::vec3(0, 1, 0));
}

constexpr float kBevel = 0.18f;

class BusBuilder {
public:
    BusBuilder(engine::Scene& s, int index, const MaterialSet& tyres)
        : s_(s), i_(index), dims_(kDimensions[index]), tyres_(tyres) {
        glass_ = material({0.40f, 0.53f, 0.61f, 0.55f}, glassSheen());
        doorGlass_ = material({0.30f, 0.40f, 0.46f, 0.5f});
        rubber_ = material({0.05f, 0.05f, 0.06f, 1});
        lining_ = material({0.72f, 0.70f, 0.64f, 1});
        seat_ = material({0.16f, 0.26f, 0.52f, 1});
        rim_ = material({0.78f, 0.79f, 0.82f, 1}, rimTexture());
        trim_ = material({0.12f, 0.12f, 0.13f, 1});
        amber_ = unlit({1.0f, 0.62f, 0.05f, 1});
        tail_ = material({0.7f, 0.06f, 0.05f, 1});
        tail_->nightEmission = {0.75f, 0.06f, 0.03f};
        halo_ = unlit({1.0f, 0.12f, 0.08f, 1});
        fittings_ = material({1, 1, 1, 1}, fittingsTexture());
        fittings_->name = "rear fittings";
        head_ = unlit({1.0f, 0.98f, 0.88f, 1});
        head_->name = "head lamp";
        tail_->name = "tail lamp";
        // How each surface takes the sun; nothing inside the shell gathers snow.
        surface(*glass_, 0.05f, 0.9f, 0.0f);
        surface(*doorGlass_, 0.05f, 0.9f, 0.0f);
        surface(*rubber_, 0.9f, 0.05f, 1.0f);
        surface(*lining_, 0.85f, 0.04f, 0.0f);
        surface(*seat_, 0.95f, 0.02f, 0.0f);
        surface(*rim_, 0.3f, 0.8f, 0.0f);
        surface(*trim_, 0.6f, 0.15f, 1.0f);
        surface(*tail_, 0.1f, 0.8f, 0.0f);
        surface(*fittings_, 0.15f, 0.7f, 0.0f);
        head_->snowCover = 0.0f;
        // Dark by day, lit at dusk: the lamps and, faintly, the saloon behind the glass.
        head_->nightEmission = {1.4f, 1.3f, 1.1f};
        tail_->nightEmission = {0.9f, 0.06f, 0.04f};
        lining_->nightEmission = {0.30f, 0.27f, 0.20f};
    }

    static void surface(engine::Material& m, float roughness, float specular, float snow) {
        m.roughness = roughness;
        m.specular = specular;
        m.snowCover = snow;
    }

    BusParts run(GameObject* parent) {
        const BusDimensions& b = dims_;
        p_.index = i_;
        p_.doorClip = "openDoorBus" + std::to_string(i_ + 1);
        for (int k = 0; k < 3; ++k) {
            p_.paints[std::size_t(k)] = material({b.paintColours[std::size_t(k)], 1.0f}, livery(k));
            surface(*p_.paints[std::size_t(k)], 0.35f, 0.5f, 1.0f);  // glossy paint
            p_.paints[std::size_t(k)]->name = std::string(b.name) + " paint " + std::to_string(k + 1);
            p_.paints[std::size_t(k)]->roughness = 0.3f;  // glossy paint
            p_.paints[std::size_t(k)]->specular = 0.5f;
        }
        p_.root = &s_.create(b.name, parent);
        // Everything drawn but the wheels hangs from the shell, so the body can lean over them.
        p_.body = &s_.create("Shell", p_.root);

        std::vector<glm::vec2> spans;
        for (const DoorLayout& l : doorLayout()) spans.push_back({l.z - l.width / 2, l.z + l.width / 2});
        shell(spans, doorTop());
        trim();
        doors();
        wheels();
        lamps();
        rearEnd();
        frontEnd();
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

    // Window bands up the flank (bottom, top): one per deck.
    std::vector<glm::vec2> bands() const {
        const BusDimensions& b = dims_;
        if (i_ == 3) return {{1.2f, 2.05f}, {2.55f, b.height - 0.3f}};
        return {{b.clearance + (i_ == 2 ? 1.35f : 0.85f), b.height - 0.32f}};
    }
    // The rear windows (bottom, top), above the lamp clusters and the engine grille.
    std::vector<glm::vec2> rearWindows() const {
        const BusDimensions& b = dims_;
        if (i_ == 3) return {{1.7f, 2.12f}, {2.75f, b.height - 0.45f}};
        float bottom = i_ == 0 ? 1.65f : (i_ == 1 ? 1.95f : 2.1f);
        return {{bottom, b.height - 0.3f}};
    }
    // Where a lamp cluster stands at the back: its centre x and its foot.
    glm::vec2 clusterAt(float side) const {
        return {side * (dims_.width / 2 - kBevel - 0.16f), dims_.clearance + 0.45f};
    }

    // Windscreen bottom and top; the destination display sits above it.
    glm::vec2 screen() const {
        const BusDimensions& b = dims_;
        float bottom = i_ == 0 ? b.clearance + 1.0f : b.clearance + 0.7f;
        float top = i_ == 3 ? 1.95f : b.height - (i_ == 0 ? 0.3f : 0.62f);
        return {bottom, top};
    }

    // Panes along [z0, z1] with pillars between them, leaving out the stretches in `skip`.
    static void panes(std::vector<Opening>& out, float z0, float z1, glm::vec2 band,
                      const std::vector<glm::vec2>& skip) {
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
            if (r.y - r.x < 0.4f) continue;
            int n = std::max(1, int(std::lround((r.y - r.x) / 1.5f)));
            float step = (r.y - r.x) / float(n);
            for (int k = 0; k < n; ++k)
                out.push_back({r.x + k * step + kPillar / 2, r.x + (k + 1) * step - kPillar / 2, band.x, band.y});
        }
    }

    ShellPlan cabinPlan(const std::vector<glm::vec2>& doorSpans, float doorTop) const {
        const BusDimensions& b = dims_;
        ShellPlan s;
        s.bevel = kBevel;
        s.halfWidth = b.width / 2;
        s.bottom = b.clearance;
        s.top = b.height;
        s.back = -b.length / 2;
        s.front = cabinFront();
        s.paintBack = -b.length / 2;
        s.paintLength = b.length;
        s.paintTop = b.height;
        s.paintHeight = b.height - b.clearance;
        float z0 = s.back + 0.45f, z1 = s.front - 0.3f;
        for (glm::vec2 band : bands()) {
            panes(s.off, z0, z1, band, {});
            // Upstairs runs over the doors.
            panes(s.kerb, z0, z1, band, band.x < doorTop ? doorSpans : std::vector<glm::vec2>{});
        }
        for (glm::vec2 span : doorSpans) s.doorways.push_back({span.x, span.y, b.clearance + 0.05f, doorTop});
        glm::vec2 sc = screen();
        float half = b.width / 2 - s.bevel - 0.12f;
        s.front_.push_back({-half, half, sc.x, sc.y});
        if (i_ == 3) s.front_.push_back({-half, half, 2.55f, b.height - 0.3f});
        for (glm::vec2 band : rearWindows()) s.rear.push_back({-half, half, band.x, band.y});
        return s;
    }

    void shell(const std::vector<glm::vec2>& doorSpans, float doorTop) {
        const BusDimensions& b = dims_;
        ShellMeshes m;
        addShell(m, cabinPlan(doorSpans, doorTop));
        if (i_ == 0) {
            ShellPlan bonnet = cabinPlan({}, 0.0f);
            bonnet.halfWidth = b.width / 2 - 0.05f;
            bonnet.top = b.clearance + 0.95f;
            bonnet.back = cabinFront() - 0.2f;
            bonnet.front = b.length / 2;
            bonnet.kerb.clear(), bonnet.off.clear(), bonnet.doorways.clear(), bonnet.front_.clear(),
                bonnet.rear.clear();
            bonnet.lined = false;
            addShell(m, bonnet);
        }
        if (i_ == 1) addBlock(*m.body, {b.width * 0.6f, 0.28f, 2.6f}, {0, b.height + 0.14f, -1.2f});
        if (i_ == 2) addBlock(*m.body, {b.width * 0.8f, 0.18f, b.length * 0.6f}, {0, b.height + 0.09f, -0.5f});
        if (i_ == 3) addBlock(*m.lining, {b.width - 0.16f, 0.12f, b.length - 0.4f}, {0, 2.3f, 0});
        m.finish();
        m.body->name = std::string(b.name) + " body";
        auto& body = p_.body->addComponent<MeshRenderer>();
        body.mesh = m.body;
        body.material = p_.paints[0];
        body.blobShadow = true;
        body.blobRadius = b.length * 0.55f;
        p_.windows.push_back(&part("Glass", p_.body, {}, m.glass, glass_));
        part("WindowFrames", p_.body, {}, m.frames, rubber_);
        p_.interior = &part("Interior", p_.body, {}, m.lining, lining_);
        part("Seats", p_.interior, {}, seats(), seat_);
    }

    std::shared_ptr<Mesh> seats() const {
        const BusDimensions& b = dims_;
        auto m = std::make_shared<Mesh>();
        std::vector<float> floors = {b.clearance + 0.3f};
        if (i_ == 3) floors.push_back(2.36f);
        float aisle = 0.28f, seatW = (b.width / 2 - 0.1f - aisle);
        // The back row runs the full width.
        addBlock(*m, {b.width - 0.3f, 0.12f, 0.4f}, {0, floors[0] + 0.45f, -b.length / 2 + 0.36f});
        addBlock(*m, {b.width - 0.3f, 0.6f, 0.1f}, {0, floors[0] + 0.75f, -b.length / 2 + 0.16f});
        for (float floorY : floors)
            for (float z = -b.length / 2 + 0.8f; z < cabinFront() - 1.6f; z += 0.9f)
                for (float side : {-1.0f, 1.0f}) {
                    float x = side * (aisle + seatW / 2);
                    addBlock(*m, {seatW, 0.12f, 0.45f}, {x, floorY + 0.45f, z});
                    addBlock(*m, {seatW, 0.6f, 0.1f}, {x, floorY + 0.75f, z - 0.25f});
                }
        m->name = "seats";
        m->computeBounds();
        return m;
    }

    // Bumpers, mirrors and the coach's luggage-bay line: one mesh of trim.
    void trim() {
        const BusDimensions& b = dims_;
        auto m = std::make_shared<Mesh>();
        float front = b.length / 2, back = -b.length / 2, y = b.clearance + 0.15f;
        addBlock(*m, {b.width + 0.06f, 0.32f, 0.16f}, {0, y, front + 0.06f});
        addBlock(*m, {b.width + 0.06f, 0.32f, 0.16f}, {0, y, back - 0.06f});
        // Housings the rear lamps and the grille sit in, so they stand off the paint.
        for (float side : {-1.0f, 1.0f}) {
            glm::vec2 at = clusterAt(side);
            addBlock(*m, {0.32f, 0.86f, 0.04f}, {at.x, at.y + 0.4f, back - 0.02f});
        }
        glm::vec2 g = grilleSpan();
        float gh = grilleHalfWidth();
        addBlock(*m, {2 * gh + 0.08f, g.y - g.x + 0.08f, 0.04f}, {0, (g.x + g.y) / 2, back - 0.02f});
        float mirrorY = i_ == 0 ? 1.85f : std::min(b.height - 0.7f, 2.4f), mirrorZ = cabinFront() - 0.15f;
        for (float side : {-1.0f, 1.0f}) {
            float x = side * (b.width / 2 + 0.22f);
            addBlock(*m, {0.4f, 0.05f, 0.05f}, {side * (b.width / 2 + 0.05f), mirrorY + 0.3f, mirrorZ}, 0.0f);
            addBlock(*m, {0.06f, 0.36f, 0.05f}, {x, mirrorY + 0.12f, mirrorZ});
            addBlock(*m, {0.2f, 0.34f, 0.08f}, {x, mirrorY - 0.1f, mirrorZ + 0.02f});
            if (i_ == 2)
                addBlock(*m, {0.03f, 0.7f, b.length * 0.45f},
                         {side * (b.width / 2 + 0.012f), b.clearance + 0.55f, -0.3f});
        }
        m->name = "trim";
        m->computeBounds();
        part("Trim", p_.body, {}, m, trim_);
    }

    struct DoorLayout {
        float z, width;
        DoorInfo::Motion motion;
    };
    std::array<DoorLayout, 2> doorLayout() const {
        using M = DoorInfo::Motion;
        switch (i_) {
            case 0: return {{{1.25f, 0.9f, M::Hinge}, {-0.6f, 1.2f, M::Slide}}};
            case 1: return {{{4.25f, 1.1f, M::Slide}, {-0.2f, 1.2f, M::Slide}}};
            case 2: return {{{5.2f, 1.0f, M::Hinge}, {0.2f, 0.9f, M::Hinge}}};
            default: return {{{5.9f, 1.1f, M::Slide}, {0.0f, 1.2f, M::Slide}}};
        }
    }
    float doorTop() const { return std::min(dims_.height - 0.3f, dims_.clearance + 2.1f); }

    void doors() {
        const BusDimensions& b = dims_;
        std::array<DoorLayout, 2> layout = doorLayout();
        float top = doorTop(), bottom = b.clearance + 0.05f;
        float x = -(b.width / 2 + 0.035f);
        for (std::size_t k = 0; k < 2; ++k) {
            const DoorLayout& l = layout[k];
            DoorInfo info;
            info.motion = l.motion;
            info.closed = {x, (top + bottom) / 2, l.z};
            GameObject& door = part(k == 0 ? "FrontDoor" : "RearDoor", p_.body, info.closed,
                                    content::box({0.05f, top - bottom, l.width}), p_.paints[0]);
            part("DoorWindow", &door, {-0.03f, 0.25f, 0}, content::box({0.02f, (top - bottom) * 0.5f, l.width - 0.2f}),
                 doorGlass_);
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
        // Wider than the tyre so its faces sit proud of the tyre's sidewalls.
        auto rimMesh = cylinder(b.wheelRadius * 0.5f, 0.34f, 12);
        auto& motion = p_.root->addComponent<game::BusMotion>();
        for (std::size_t a = 0; a < b.axleZ.size(); ++a)
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 at{side * (b.width / 2 - 0.1f), b.wheelRadius, b.axleZ[a]};
                GameObject& t = part("Tyre", p_.root, at, tyreMesh, tyres_[0]);
                t.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
                part("Rim", &t, {0, 0, 0}, rimMesh, rim_);
                p_.tyres.push_back(&t);
                motion.wheels.push_back({&t, b.wheelRadius, a == 0, at, t.transform.localRotation});
            }
    }

    void lamps() {
        const BusDimensions& b = dims_;
        float front = b.length / 2 + 0.02f, y = b.clearance + 0.55f;
        for (float side : {1.0f, -1.0f}) {
            auto& list = side > 0 ? p_.indicatorsLeft : p_.indicatorsRight;
            float x = side * (b.width / 2 - kBevel - 0.12f);
            list.push_back(
                &part("IndicatorFront", p_.body, {x, y, front}, content::box({0.22f, 0.15f, 0.04f}), amber_));
            p_.headLamps.push_back(&part("Headlight", p_.body, {side * (b.width / 2 - 0.45f), y, front},
                                         content::box({0.4f, 0.2f, 0.04f}), head_));
            // The beam's pool on the road ahead, lit at dusk.
            auto& beam = s_.create("HeadlightBeam", p_.root).addComponent<engine::PointLight>();
            beam.gameObject().transform.localPosition = {side * 0.8f, 1.2f, front + 5.0f};
            beam.color = {1.0f, 0.95f, 0.85f};
            beam.range = 9.0f;
            beam.intensity = 2.0f;
        }
    }

    // Each rear corner carries an upright cluster, bottom to top: reversing lamp, brake, tail and
    // indicator. The lenses that never light share one draw; what lights has its own object.
    void rearEnd() {
        const BusDimensions& b = dims_;
        const float back = -b.length / 2, lens = back - 0.045f;
        auto tails = std::make_shared<Mesh>(), fittings = std::make_shared<Mesh>();
        auto sheet = [&](Fitting f, float x0, float x1, float y0, float y1) {
            glm::vec2 u = fittingU(f);
            addQuad(*fittings, {x0, y0, lens}, {x1, y0, lens}, {x1, y1, lens}, {x0, y1, lens}, {0, 0, -1}, {u.x, 1},
                    {u.y, 0});
        };
        for (float side : {1.0f, -1.0f}) {
            glm::vec2 at = clusterAt(side);
            float x0 = at.x - 0.13f, x1 = at.x + 0.13f, y = at.y;
            sheet(Fitting::White, x0, x1, y, y + 0.16f);
            sheet(Fitting::Brake, x0, x1, y + 0.18f, y + 0.38f);
            addQuad(*tails, {x0, y + 0.4f, lens}, {x1, y + 0.4f, lens}, {x1, y + 0.58f, lens}, {x0, y + 0.58f, lens},
                    {0, 0, -1});
            sheet(Fitting::Amber, x0, x1, y + 0.6f, y + 0.8f);
            auto& list = side > 0 ? p_.indicatorsLeft : p_.indicatorsRight;
            list.push_back(&part("IndicatorRear", p_.body, {at.x, y + 0.7f, lens - 0.008f},
                                 content::box({0.26f, 0.2f, 0.01f}), amber_));
            // A touch larger than the brake lens, so it reads as a glow round it.
            GameObject& halo =
                part("BrakeHalo", p_.body, {at.x, y + 0.28f, lens - 0.012f}, content::box({0.3f, 0.24f, 0.01f}), halo_);
            halo.setActive(false);
            p_.brakeLights.push_back(&halo);
        }
        grille(*fittings, lens);
        tails->computeBounds();
        fittings->computeBounds();
        p_.tailLamps.push_back(&part("TailLights", p_.body, {}, tails, tail_));
        part("RearFittings", p_.body, {}, fittings, fittings_);
    }

    // Slats between the clusters: the engine's air, or for the front-engined minibus a vent.
    glm::vec2 grilleSpan() const {
        float y0 = dims_.clearance + 0.48f;
        return {y0, y0 + (i_ == 0 ? 0.25f : (i_ == 3 ? 0.6f : 0.8f))};
    }
    float grilleHalfWidth() const { return (clusterAt(1.0f).x - 0.24f) * (i_ == 0 ? 0.6f : 1.0f); }
    void grille(Mesh& m, float z) const {
        float half = grilleHalfWidth(), y0 = grilleSpan().x, y1 = grilleSpan().y;
        glm::vec2 u = fittingU(Fitting::Grille);
        float slats = (y1 - y0) / 0.1f;  // one slat a hand's width, however tall the grille
        addQuad(m, {-half, y0, z}, {half, y0, z}, {half, y1, z}, {-half, y1, z}, {0, 0, -1}, {u.x, slats / 8.0f},
                {u.y, 0});
    }

    // The destination display, the number plates and the wipers.
    void frontEnd() {
        const BusDimensions& b = dims_;
        glm::vec2 sc = screen();
        float front = cabinFront(), dispW = b.width - 0.7f, dispH = i_ == 3 ? 0.34f : 0.3f;
        float dispY = i_ == 3 ? 2.3f : std::min(sc.y + 0.1f + dispH / 2, b.height - 0.14f - dispH / 2);
        p_.destinationBoard = paintSign("", 256, 32);
        paintDestination(*p_.destinationBoard, "");
        auto dispMat = unlit({1, 1, 1, 1});
        dispMat->mainTexture = p_.destinationBoard;
        dispMat->name = std::string(b.name) + " destination";
        dispMat->snowCover = 0.0f;
        auto dispMesh = std::make_shared<Mesh>();
        // Seen from ahead the bus's +X is on the right, so the words start at -X.
        addQuad(*dispMesh, {-dispW / 2, -dispH / 2, 0}, {dispW / 2, -dispH / 2, 0}, {dispW / 2, dispH / 2, 0},
                {-dispW / 2, dispH / 2, 0}, {0, 0, 1}, {0, 1}, {1, 0});
        dispMesh->computeBounds();
        p_.destination = &part("Destination", p_.body, {0, dispY, front + 0.02f}, dispMesh, dispMat);

        // One plate material for both ends: one texture, and the same number front and back.
        auto plateMat = material(
            {1, 1, 1, 1},
            paintSign(plateNumber(), 128, 32,
                      {.ink = {0.05f, 0.05f, 0.05f, 1}, .board = {0.96f, 0.86f, 0.2f, 1}, .bold = true, .margin = 3}));
        plateMat->snowCover = 0.0f;
        auto plates = std::make_shared<Mesh>();
        float py = b.clearance + 0.15f, pw = 0.52f, ph = 0.13f;
        for (float end : {1.0f, -1.0f}) {
            float z = end * (b.length / 2 + 0.15f);
            glm::vec3 l{-end * pw / 2, py - ph / 2, z}, r{end * pw / 2, py - ph / 2, z};
            addQuad(*plates, l, r, r + glm::vec3(0, ph, 0), l + glm::vec3(0, ph, 0), {0, 0, end}, {0, 1}, {1, 0});
        }
        plates->computeBounds();
        part("Plates", p_.body, {}, plates, plateMat);

        auto blade = content::box({0.03f, std::min(0.9f, (sc.y - sc.x) * 0.8f), 0.03f});
        for (float side : {1.0f, -1.0f}) {
            GameObject& pivot = s_.create("Wiper", p_.body);
            pivot.transform.localPosition = {side * 0.3f - 0.15f, sc.x + 0.05f, front + 0.05f};
            auto& r = part("WiperBlade", &pivot, {0, (sc.y - sc.x) * 0.4f, 0}, blade, rubber_);
            (void)r;
            p_.wipers.push_back(&pivot);
        }
        auto& motion = *p_.root->getComponent<game::BusMotion>();
        motion.wipers = p_.wipers;
        motion.body = p_.body;
    }

    std::string plateNumber() const {
        static const char* kPlates[kBusCount] = {"QV 21 MB", "QV 10 CB", "QV 57 CH", "QV 43 DD"};
        return kPlates[i_];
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
            lookRotation(side, p_.doorPoint->transform.localPosition.get() + glm::vec3(0, 1.2f, 0));

        // Ahead of the windscreen at the driver's eye: inside, the view would be the lining's.
        glm::vec3 eye{0.45f, std::min(b.height - 0.5f, 2.2f), b.length / 2 + 0.6f};
        p_.frontCameraMount = &s_.create("FrontCameraMount", p_.root);
        p_.frontCameraMount->transform.localPosition = eye;
        p_.frontCameraMount->transform.localRotation = lookRotation(eye, eye + glm::vec3(0, -0.14f, 1));

        // Over the kerb-side shoulder, far enough out and back that the flank is seen whole.
        glm::vec3 mirror{-(b.width / 2 + 2.2f), b.height + 0.9f, -b.length / 2 - 4.5f};
        p_.mirrorCameraMount = &s_.create("MirrorCameraMount", p_.root);
        p_.mirrorCameraMount->transform.localPosition = mirror;
        p_.mirrorCameraMount->transform.localRotation =
            lookRotation(mirror, {-b.width / 2 + 0.4f, b.height * 0.45f, b.length / 2 + 10.0f});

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

    // Opening takes a second; the stop is released 5 s after it starts and the doors swing
    // shut as the bus pulls away.
    void doorClip() {
        auto& anim = p_.root->addComponent<engine::Animator>();
        std::vector<DoorInfo> doors = p_.doorInfo;
        auto clip = [doors](bool opening) {
            engine::AnimationClip c;
            c.length = opening ? 1.0 : 0.8;
            c.loop = false;
            c.sample = [doors, opening](GameObject&, double t) {
                float f = glm::smoothstep(0.0f, 1.0f, float(opening ? t : 1.0 - t / 0.8));
                for (const DoorInfo& d : doors) poseDoor(d, f);
            };
            return c;
        };
        anim.clips[p_.doorClip] = clip(true);
        std::string closing = "closeDoorBus" + std::to_string(i_ + 1);
        anim.clips[closing] = clip(false);
        auto& motion = *p_.root->getComponent<game::BusMotion>();
        motion.openClip = p_.doorClip;
        motion.closeClip = closing;
    }

    // `open` 0 shut .. 1 fully open.
    static void poseDoor(const DoorInfo& d, float open) {
        if (d.motion == DoorInfo::Motion::Slide) {
            d.door->transform.localPosition = glm::mix(d.closed, d.open, open);
            return;
        }
        glm::quat q = glm::angleAxis(glm::radians(d.swingDegrees * open), glm::vec3(0, 1, 0));
        glm::vec3 pivot(d.hinge.x, d.closed.y, d.hinge.z);
        d.door->transform.localPosition = pivot + q * (d.closed - pivot);
        d.door->transform.localRotation = q;
    }

    engine::Scene& s_;
    int i_;
    const BusDimensions& dims_;
    const MaterialSet& tyres_;
    BusParts p_;
    MaterialPtr glass_, doorGlass_, rubber_, lining_, seat_, rim_, trim_, amber_, tail_, halo_, head_, fittings_;
};

}  // namespace

const BusDimensions& busDimensions(int index) { return kDimensions[index >= 0 && index < kBusCount ? index : 0]; }

void paintDestination(engine::Texture& board, const std::string& words) {
    repaintSign(board, words,
                {.ink = {1.0f, 0.66f, 0.1f, 1}, .board = {0.03f, 0.03f, 0.03f, 1}, .bold = true, .margin = 3});
}

MaterialSet makeTyreMaterials() {
    MaterialSet set = {material({0.10f, 0.10f, 0.10f, 1}), material({1, 1, 1, 1}, tyreTexture(1)),
                       material({1, 1, 1, 1}, tyreTexture(2))};
    const char* names[] = {"tyre standard", "tyre sport", "tyre winter"};
    for (std::size_t k = 0; k < 3; ++k) set[k]->name = names[k];
    return set;
}

BusParts buildBus(engine::Scene& scene, int index, const MaterialSet& tyres, GameObject* parent) {
    int i = index >= 0 && index < kBusCount ? index : 0;
    return BusBuilder(scene, i, tyres).run(parent);
}

}  // namespace content::world

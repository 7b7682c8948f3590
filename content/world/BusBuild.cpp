/*
 * Creates the materials for one bus and works out, from its dimensions and model index, where
 * windows, doors, lamps and grille go. The constructor fills mat but adds nothing to parts; the
 * build passes do that, mostly through part(), which turns a mesh and a material into a scene
 * object. The layout methods store nothing and compute afresh from dims and index, so passes that
 * ask separately agree: buildShell cuts the doorways from the same doorLayout() that buildDoors
 * hangs the doors by.
 */
#include "content/world/BusBuild.h"

#include <algorithm>
#include <cmath>

#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"

namespace content::world {

using engine::Mesh;
using engine::MeshRenderer;

namespace {

// Every pane's uv runs 0..1 over it: two diagonal streaks of sky across each, so glass reads as
// glass even where the sun is not in it.
std::shared_ptr<engine::Texture> glassSheen() {
    return painted("bus glass sheen", 32, 32, [](float u, float v, int, int) {
        float d = u + (1.0f - v);
        // Two tent-shaped peaks along the diagonal, a broad one at d = 0.8 and a thin one at 1.12.
        // At d = 0.87 the first gives 0.5, so the colour is 0.875 and the alpha 0.85; away from
        // both the value goes negative and the clamp restores the plain tint.
        float streak = std::max(1.0f - std::abs(d - 0.8f) / 0.14f, 1.0f - std::abs(d - 1.12f) / 0.05f);
        float k = std::clamp(streak, 0.0f, 1.0f);
        return glm::vec4(glm::vec3(0.75f + 0.25f * k), 0.7f + 0.3f * k);
    });
}

// Five spokes on a dished disc, so a turning wheel shows that it turns.
std::shared_ptr<engine::Texture> rimTexture() {
    return painted("bus rim", 64, 64, [](float u, float v, int, int) {
        glm::vec2 p{u * 2 - 1, v * 2 - 1};
        float r = glm::length(p), a = std::atan2(p.y, p.x);
        // The sine of 2.5 times the angle is zero every 72 degrees, which gives five spokes.
        // Taking its absolute value also makes both sides of the atan2 seam agree, so no line
        // shows there.
        float spoke = std::abs(std::sin(a * 2.5f));
        float shade = r < 0.22f ? 0.55f : (r > 0.86f ? 0.7f : (spoke < 0.35f ? 1.0f : 0.28f));
        return glm::vec4(glm::vec3(shade), 1.0f);
    });
}

// Four columns, each a quarter of the sheet wide, in the order of the Fitting enum; fittingU()
// relies on that order. The grille column holds 8 slats per unit of v, which is why grille()
// divides its slat count by 8.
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

}  // namespace

glm::vec2 fittingU(Fitting f) {
    float u0 = 0.25f * float(int(f));
    return {u0 + 0.04f, u0 + 0.21f};
}

void surface(engine::Material& m, float roughness, float specular, float snow) {
    m.roughness = roughness;
    m.specular = specular;
    m.snowCover = snow;
}

// dims, tyres and scene are held as references, so what the caller passes must outlive this
// object.
BusBuild::BusBuild(engine::Scene& s, int i, const BusDimensions& d, const MaterialSet& tyreSet)
    : scene(s), index(i), dims(d), tyres(tyreSet) {
    mat.glass = material({0.40f, 0.53f, 0.61f, 0.55f}, glassSheen());
    mat.doorGlass = material({0.30f, 0.40f, 0.46f, 0.5f});
    mat.rubber = material({0.05f, 0.05f, 0.06f, 1});
    mat.lining = material({0.72f, 0.70f, 0.64f, 1});
    mat.seat = material({0.16f, 0.26f, 0.52f, 1});
    mat.rim = material({0.78f, 0.79f, 0.82f, 1}, rimTexture());
    mat.trim = material({0.12f, 0.12f, 0.13f, 1});
    mat.amber = unlit({1.0f, 0.62f, 0.05f, 1});
    mat.tail = material({0.7f, 0.06f, 0.05f, 1});
    mat.tail->nightEmission = {0.75f, 0.06f, 0.03f};
    mat.halo = unlit({1.0f, 0.12f, 0.08f, 1});
    mat.fittings = material({1, 1, 1, 1}, fittingsTexture());
    mat.fittings->name = "rear fittings";
    mat.head = unlit({1.0f, 0.98f, 0.88f, 1});
    mat.head->name = "head lamp";
    mat.tail->name = "tail lamp";
    // How each surface takes the sun; nothing inside the shell gathers snow.
    surface(*mat.glass, 0.05f, 0.9f, 0.0f);
    surface(*mat.doorGlass, 0.05f, 0.9f, 0.0f);
    surface(*mat.rubber, 0.9f, 0.05f, 1.0f);
    surface(*mat.lining, 0.85f, 0.04f, 0.0f);
    surface(*mat.seat, 0.95f, 0.02f, 0.0f);
    surface(*mat.rim, 0.3f, 0.8f, 0.0f);
    surface(*mat.trim, 0.6f, 0.15f, 1.0f);
    surface(*mat.tail, 0.1f, 0.8f, 0.0f);
    surface(*mat.fittings, 0.15f, 0.7f, 0.0f);
    mat.head->snowCover = 0.0f;
    // Dark by day, lit at dusk: the lamps and, faintly, the saloon behind the glass.
    mat.head->nightEmission = {1.4f, 1.3f, 1.1f};
    mat.tail->nightEmission = {0.9f, 0.06f, 0.04f};
    mat.lining->nightEmission = {0.30f, 0.27f, 0.20f};
}

// Leaves the mesh's bounds alone, so callers that assemble a mesh compute them first. Callers also
// keep the returned object's address in parts.
GameObject& BusBuild::part(const std::string& name, GameObject* parent, glm::vec3 pos, std::shared_ptr<Mesh> mesh,
                           MaterialPtr paint) {
    GameObject& g = scene.create(name, parent);
    g.transform.localPosition = pos;
    auto& r = g.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(paint);
    return g;
}

std::vector<glm::vec2> BusBuild::bands() const {
    const BusDimensions& b = dims;
    // The gap from 2.05 to 2.55 leaves room for the upper floor. The upper band must start at or
    // above doorTop(), or cabinPlan cuts the doors out of it too.
    if (index == 3) return {{1.2f, 2.05f}, {2.55f, b.height - 0.3f}};
    return {{b.clearance + (index == 2 ? 1.35f : 0.85f), b.height - 0.32f}};
}

std::vector<glm::vec2> BusBuild::rearWindows() const {
    const BusDimensions& b = dims;
    if (index == 3) return {{1.7f, 2.12f}, {2.75f, b.height - 0.45f}};
    // These are heights from the ground and do not follow clearance, unlike the clusters and
    // grille below them, so a change of clearance can make them meet.
    float bottom = index == 0 ? 1.65f : (index == 1 ? 1.95f : 2.1f);
    return {{bottom, b.height - 0.3f}};
}

glm::vec2 BusBuild::clusterAt(float side) const {
    // The 0.16 is half the width of the housing buildTrim puts here, so its outer edge ends just
    // where the bevel begins.
    return {side * (dims.width / 2 - kBevel - 0.16f), dims.clearance + 0.45f};
}

glm::vec2 BusBuild::screen() const {
    const BusDimensions& b = dims;
    float bottom = index == 0 ? b.clearance + 1.0f : b.clearance + 0.7f;
    // The 0.62 leaves room above the glass for a display 0.3 tall with its 0.1 gap.
    float top = index == 3 ? 1.95f : b.height - (index == 0 ? 0.3f : 0.62f);
    return {bottom, top};
}

std::array<DoorLayout, 2> BusBuild::doorLayout() const {
    using M = DoorInfo::Motion;
    // The front door comes first, since buildDoors names them by position. z is the door's centre:
    // 1.25 with a width of 0.9 makes a doorway from 0.8 to 1.7.
    switch (index) {
        case 0: return {{{1.25f, 0.9f, M::Hinge}, {-0.6f, 1.2f, M::Slide}}};
        case 1: return {{{4.25f, 1.1f, M::Slide}, {-0.2f, 1.2f, M::Slide}}};
        case 2: return {{{5.2f, 1.0f, M::Hinge}, {0.2f, 0.9f, M::Hinge}}};
        default: return {{{5.9f, 1.1f, M::Slide}, {0.0f, 1.2f, M::Slide}}};
    }
}
glm::vec2 BusBuild::grilleSpan() const {
    float y0 = dims.clearance + 0.48f;
    return {y0, y0 + (index == 0 ? 0.25f : (index == 3 ? 0.6f : 0.8f))};
}

}  // namespace content::world

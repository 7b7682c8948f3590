// What every pass of the world builder shares: the level, the town's look, the materials, the
// two random streams and what has been placed so far. Private to content/world.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/world/WorldBuilder.h"
#include "engine/physics/Physics.h"

namespace content::world {

using MaterialPtr = std::shared_ptr<engine::Material>;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// Scenery must come out the same on every machine, so no <random> distributions.
struct Rng {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float unit() { return float(next() >> 40) / float(1ull << 24); }
    float range(float a, float b) { return a + (b - a) * unit(); }
    int pick(int n) { return int(next() % std::uint64_t(n)); }
};

glm::quat yaw(float headingDeg);
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2& at);
// Least distance between segment ab and the rectangle of half extents `half` centred at c, its
// local Z along `along`; 0 when they touch.
float rectDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 along, glm::vec2 half);
// A box standing on its origin, as props are placed by their foot.
MeshPtr footBox(glm::vec3 size);

struct Look {
    glm::vec3 sky, fog, ambient;
    glm::vec4 pavement, kerb, bank, roofTrim;
    std::vector<glm::vec4> walls, roofs, crowns;
    bool snow;
};
Look lookOf(Town town);

inline constexpr int kShopNames = 8;

// Matte scenery colours share one material: a static piece's UVs are pinned to its colour's
// texel, so a street of many colours draws as one batch per cell rather than one per colour.
// A colour may bring a surface pattern (brick, boards, kerb joints), carried by the same UVs.
class Palette {
public:
    static constexpr int kSide = 8;  // room for 64 colours
    // A material of its own for anything that moves or changes; static pieces trade it in.
    MaterialPtr add(glm::vec4 color, engine::Pattern pattern = engine::Pattern::None);
    void finish();
    // Swaps a listed material for the shared one, on a copy of the mesh: meshes are never shared
    // between pieces here, but a copy keeps that from mattering. `along` is the way the piece
    // runs in the world (x, z), for the joints on its top.
    void pin(MeshPtr& mesh, MaterialPtr& mat, glm::vec2 along = {0, 1}) const;

private:
    struct Slot {
        int texel;
        engine::Pattern pattern;
    };
    std::map<const engine::Material*, Slot> slots_;
    MaterialPtr shared_;
};

// How one street is dressed: its houses' colours, window and door paint and the details their
// fronts share, so the next street along reads as another place.
struct StreetStyle {
    std::vector<MaterialPtr> walls;
    MaterialPtr frame, door, base;
    MaterialPtr shutter;  // painted shutters beside the upper windows, when set
    bool band = false;    // a string course at each floor
    bool plinth = false;  // a darker base course
};

// Within this many metres of the lens a thin post thins out, so the chase view swinging past one
// never has it cut the picture in two.
constexpr float kPostFade = 6.0f;

// Made once a level, always in the same order: the palette's texels follow it.
struct WorldMaterials {
    MaterialPtr road, asphalt, pavement, kerb, bank, water, track, rail, stripes, metal, post, glass, trunk;
    MaterialPtr bayPaint, bayWords, ringPaint, arrowPaint, warnWords, lampRed, dark, shelterGlass;
    MaterialPtr lantern, frame, markWhite, pane, litPane, door, trim, chimney, shutter, shopSigns;
    std::vector<MaterialPtr> walls, roofs, crowns, awnings;
    std::vector<MaterialPtr> parkedPaints;
    std::vector<StreetStyle> styles;
};

struct BuildContext {
    BuildContext(engine::Scene& scene, const LevelFile& level, GameObject* parent);

    engine::Scene& scene;
    const LevelFile& level;
    Look look;
    Rng rng;   // where things stand
    Rng deco;  // looks only: dressing a building never moves the town
    Palette palette;
    WorldMaterials mat;
    BuiltWorld out;
    GameObject* statics = nullptr;       // parent of everything that never moves
    const StreetStyle* style = nullptr;  // of the street being dressed

    // What has been placed so far, for the placement checks below.
    glm::vec2 lo{0}, hi{0};  // the ground's extent
    std::vector<std::pair<glm::vec2, float>> occupied, patches;
    std::vector<std::pair<glm::vec2, glm::vec2>> tracks;

    // Every group sits at the origin, so local positions are world positions.
    GameObject& node(const std::string& name, GameObject* parent, glm::vec3 pos, float heading = 0.0f);
    engine::MeshRenderer& draw(GameObject& g, MeshPtr mesh, MaterialPtr paint, bool isStatic);
    GameObject& prop(const std::string& name, GameObject* parent, glm::vec3 pos, float heading, MeshPtr mesh,
                     MaterialPtr paint);
    engine::BoxCollider& collider(GameObject& g, glm::vec3 size, bool trigger);
    // Everything the player sees standing up is solid to the bus: a box round its footprint.
    void solid(GameObject& g, glm::vec3 size);
    GameObject& triggerBox(const std::string& name, GameObject* parent, const Volume& v);

    // Room for an object of this radius: off the roads and their pavements (plus `roadMargin`),
    // out of the water and off the railways, and clear of everything placed so far.
    bool clear(glm::vec2 p, float radius, float roadMargin = kPavementWidth + 0.5f) const;
    // Buildings are long along the road, so a circle round them would push them far back.
    bool footprintClear(glm::vec2 c, glm::vec2 facing, glm::vec2 half) const;
    bool clearOfBuildings(glm::vec2 p, float radius) const;
    // No solid piece of scenery within `margin` of the rectangle centred at c, its local Z along `along`.
    bool clearOfSolids(glm::vec2 c, glm::vec2 along, glm::vec2 half, float margin) const;
    // Out of every water's rectangle grown by `margin`.
    bool offWater(glm::vec2 p, float margin) const;

private:
    void makeMaterials();
    void makeStreetPaints();
};

// The passes, in the order buildWorld runs them: a later one sees what the earlier ones placed.
void buildGround(BuildContext& ctx);  // ground, play-area hedges
void buildRoads(BuildContext& ctx);   // surfaces, pavements, kerbs, junction patches
void buildWater(BuildContext& ctx);
void buildRailways(BuildContext& ctx);
void buildRoute(BuildContext& ctx);  // start, stages, warnings, respawns, barriers
void buildTraffic(BuildContext& ctx);
void dressStreets(BuildContext& ctx);  // houses, trees, lamps, benches
void parkCars(BuildContext& ctx);      // after everything solid, so they keep clear of it
void peoplePavements(BuildContext& ctx);

// The town's street looks, their colours added to the palette.
std::vector<StreetStyle> streetStyles(const WorldMaterials& m, const Look& look, Palette& palette);
// A house, shop or shed facing the road from `out` of it: `row` 0 at the pavement, 1 behind.
void building(BuildContext& ctx, GameObject* group, glm::vec2 base, glm::vec2 out, float width, int row);

}  // namespace content::world

// What the passes that build one bus share: the model's measures, its materials, the parts made
// so far and where the fittings go. Private to content/world.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/world/BusModels.h"
#include "content/world/BusShell.h"

namespace content::world {

using MaterialPtr = std::shared_ptr<engine::Material>;

inline constexpr float kBevel = 0.18f;

// The rear's small parts on one sheet, so they share a draw: amber and white lenses, a dark red
// brake lens (the brake halo lights over it) and the engine grille's slats.
enum class Fitting { Amber, White, Brake, Grille };
// The middle of a fitting's column on the sheet, clear of its neighbours' edges.
glm::vec2 fittingU(Fitting f);

void surface(engine::Material& m, float roughness, float specular, float snow);

struct BusMaterials {
    MaterialPtr glass, doorGlass, rubber, lining, seat, rim, trim, amber, tail, halo, head, fittings;
};

struct DoorLayout {
    float z, width;
    DoorInfo::Motion motion;
};

struct BusBuild {
    BusBuild(engine::Scene& s, int index, const BusDimensions& d, const MaterialSet& tyreSet);

    engine::Scene& scene;
    int index;
    const BusDimensions& dims;
    const MaterialSet& tyres;
    BusMaterials mat;
    BusParts parts;

    GameObject& part(const std::string& name, GameObject* parent, glm::vec3 pos, std::shared_ptr<engine::Mesh> mesh,
                     MaterialPtr paint);

    // z of the front face of the passenger space (the minibus has a bonnet ahead of it).
    float cabinFront() const { return index == 0 ? dims.length / 2 - 0.9f : dims.length / 2; }
    // Window bands up the flank (bottom, top): one per deck.
    std::vector<glm::vec2> bands() const;
    // The rear windows (bottom, top), above the lamp clusters and the engine grille.
    std::vector<glm::vec2> rearWindows() const;
    // Where a lamp cluster stands at the back: its centre x and its foot.
    glm::vec2 clusterAt(float side) const;
    // Windscreen bottom and top; the destination display sits above it.
    glm::vec2 screen() const;
    std::array<DoorLayout, 2> doorLayout() const;
    float doorTop() const { return std::min(dims.height - 0.3f, dims.clearance + 2.1f); }
    // Slats between the clusters: the engine's air, or for the front-engined minibus a vent.
    glm::vec2 grilleSpan() const;
    float grilleHalfWidth() const { return (clusterAt(1.0f).x - 0.24f) * (index == 0 ? 0.6f : 1.0f); }
};

// The passes, in the order buildBus runs them.
void buildShell(BusBuild& bus);  // painted body, glass, frames, then the interior seen through them
void buildInterior(BusBuild& bus, std::shared_ptr<engine::Mesh> lining);
void buildTrim(BusBuild& bus);
void buildDoors(BusBuild& bus);
void buildWheels(BusBuild& bus);
void buildLamps(BusBuild& bus);  // head lamps and front indicators, then the rear clusters
void buildFrontEnd(BusBuild& bus);

}  // namespace content::world

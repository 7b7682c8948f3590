#include "content/scenes/GarageBuses.h"

#include <cmath>

#include "content/assets/Meshes.h"
#include "content/assets/SignText.h"
#include "content/assets/Textures.h"
#include "content/world/BusModels.h"
#include "content/world/BusShell.h"
#include "game/presentation/BusMotion.h"

namespace content {

using engine::GameObject;
namespace w = content::world;

namespace {

GameObject& piece(engine::Scene& s, const char* name, GameObject& parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> mat, glm::vec3 pos) {
    GameObject& g = s.create(name, &parent);
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
    r.isStatic = true;
    g.transform.localPosition = pos;
    return g;
}

std::shared_ptr<engine::Material> surface(glm::vec4 colour, float roughness, float specular,
                                          std::shared_ptr<engine::Texture> tex = nullptr) {
    auto m = material(colour, std::move(tex));
    m->roughness = roughness;
    m->specular = specular;
    m->snowCover = 0.0f;  // indoors
    return m;
}

// Polished stone tiles, two to a repeat each way, in two close greys with dark grout.
std::shared_ptr<engine::Texture> floorTiles() {
    return painted("showroom tiles", 128, 128, [](float u, float v, int x, int y) {
        float gu = std::fmod(u * 2.0f, 1.0f), gv = std::fmod(v * 2.0f, 1.0f);
        if (gu < 0.02f || gu > 0.98f || gv < 0.02f || gv > 0.98f) return glm::vec4(0.12f, 0.12f, 0.14f, 1);
        bool odd = (int(u * 2.0f) + int(v * 2.0f)) % 2 == 1;
        float grain = 0.04f * hashNoise(x / 4, y / 4, 7u);
        glm::vec3 c = odd ? glm::vec3(0.36f, 0.37f, 0.40f) : glm::vec3(0.48f, 0.48f, 0.50f);
        return glm::vec4(c + grain, 1);
    });
}

// One merged mesh of blocks along a wall: `along` is the wall's direction in the XZ plane.
std::shared_ptr<engine::Mesh> blocksAlong(float length, float step, glm::vec3 size, float y) {
    auto m = std::make_shared<engine::Mesh>();
    for (float a = -length / 2 + step / 2; a < length / 2; a += step) w::addBlock(*m, size, {a, y, 0});
    m->computeBounds();
    return m;
}

// A back wall and a side wall, each with pilasters, a dark dado and a rail.
void buildWalls(engine::Scene& s, GameObject& root) {
    auto plaster = surface({0.34f, 0.40f, 0.50f, 1}, 0.85f, 0.05f);
    auto dado = surface({0.20f, 0.24f, 0.32f, 1}, 0.6f, 0.15f);
    auto pillar = surface({0.58f, 0.60f, 0.64f, 1}, 0.5f, 0.25f);
    struct Wall {
        const char* name;
        glm::vec3 at;
        float yaw, length;
    };
    for (const Wall& wall :
         {Wall{"GarageWall", {0, 0, 16}, 0.0f, 60.0f}, Wall{"GarageSideWall", {-22, 0, 0}, -90.0f, 40.0f}}) {
        GameObject& g = piece(s, wall.name, root, box({wall.length, 16, 0.5f}), plaster, wall.at + glm::vec3(0, 8, 0));
        g.transform.setEulerAngles({0, wall.yaw, 0});
        // Everything proud of the face sits on the room's side of it (local -Z).
        piece(s, "WallDado", g, box({wall.length, 2.2f, 0.1f}), dado, {0, -6.9f, -0.3f});
        piece(s, "WallRail", g, box({wall.length, 0.12f, 0.16f}), pillar, {0, -5.75f, -0.33f});
        piece(s, "WallPilasters", g, blocksAlong(wall.length, 10.0f, {0.5f, 16.0f, 0.3f}, 0.0f), pillar, {0, 0, -0.4f});
    }
}

// The depot's name over the back wall, lit like a shop sign. Seen from the room, +X is on the left.
void buildNameBoard(engine::Scene& s, GameObject& root) {
    auto board = unlit({1, 1, 1, 1});
    board->mainTexture = paintSign("QUORVANT DEPOT", 512, 64,
                                   {.ink = {1.0f, 0.80f, 0.20f, 1}, .board = {0.06f, 0.08f, 0.14f, 1}, .bold = true});
    auto quad = std::make_shared<engine::Mesh>();
    const float hw = 9.0f, hh = 1.1f;
    w::addQuad(*quad, {hw, -hh, 0}, {-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {0, 0, -1}, {0, 1}, {1, 0});
    quad->computeBounds();
    piece(s, "GarageNameBoard", root, quad, board, {0, 9.5f, 15.3f});
}

}  // namespace

const char* displayBusName(int index) { return w::busDimensions(index).name; }

game::MaterialList displayTyreSets() {
    w::MaterialSet sets = w::makeTyreMaterials();
    return {sets.begin(), sets.end()};
}

DisplayBus buildDisplayBus(engine::Scene& s, int index, GameObject* parent, const game::MaterialList& tyreSets) {
    w::MaterialSet tyres{};
    for (std::size_t k = 0; k < tyres.size(); ++k) tyres[k] = game::materialAt(tyreSets, int(k));
    w::BusParts p = w::buildBus(s, index, tyres, parent);
    // On the turntable nothing drives it: no stop contacts to trip, and the wipers stay parked
    // whatever the weather chosen for the next level.
    for (GameObject* contact : {p.frontContact, p.backContact})
        if (contact) contact->setActive(false);
    if (auto* motion = p.root->getComponent<game::BusMotion>()) motion->enabled = false;
    DisplayBus bus;
    bus.root = p.root;
    bus.body = p.body;
    bus.doors = p.doors;
    bus.tyres = p.tyres;
    bus.paints = {p.paints.begin(), p.paints.end()};
    return bus;
}

void buildShowroom(engine::Scene& s, GameObject& root) {
    GameObject& floor = s.create("GarageFloor", &root);
    auto& fr = floor.addComponent<engine::MeshRenderer>();
    fr.mesh = plane({60, 60}, {12, 12});
    // Glossy enough to catch the lamps, so the floor reads as polished.
    fr.material = surface({1, 1, 1, 1}, 0.25f, 0.45f, floorTiles());
    fr.isStatic = true;
    // A painted keep-clear ring round the turntable.
    piece(s, "FloorRing", root, ring(7.6f, 7.9f, 0.02f, 64), surface({0.95f, 0.75f, 0.12f, 1}, 0.5f, 0.2f),
          {0, 0.01f, 0});
    buildWalls(s, root);
    buildNameBoard(s, root);

    // Two lamps over the table, warm and cool, to put highlights on the paint from both sides.
    struct Lamp {
        glm::vec3 at, colour;
    };
    for (const Lamp& l : {Lamp{{6, 7, -6}, {1.0f, 0.93f, 0.82f}}, Lamp{{-7, 6, 4}, {0.80f, 0.88f, 1.0f}}}) {
        GameObject& g = s.create("ShowroomLamp", &root);
        g.transform.localPosition = l.at;
        auto& lamp = g.addComponent<engine::PointLight>();
        lamp.color = l.colour;
        lamp.intensity = 1.6f;
        lamp.range = 18.0f;
        lamp.nightOnly = false;
    }
}

}  // namespace content

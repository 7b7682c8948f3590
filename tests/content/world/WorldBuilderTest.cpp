// The world builder: route markers where the route logic expects them, scenery that never blocks
// the road, and the same world from the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <map>

#include "TestSupport.h"
#include "content/world/WorldBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/world/Strollers.h"

namespace {

using namespace content;
using content::world::BuiltWorld;
using engine::GameObject;

LevelFile level(int n) {
    auto r = loadLevelFile(levelFilePath(n));
    EXPECT_TRUE(r) << r.error;
    return r ? *r.level : LevelFile{};
}

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Is ground point p inside the object's box collider footprint grown by `margin`?
bool inFootprint(const GameObject& g, glm::vec2 p, float margin) {
    auto* c = g.getComponent<engine::BoxCollider>();
    if (!c) return false;
    glm::vec3 local = glm::inverse(g.transform.worldMatrix()) * glm::vec4(p.x, 0.0f, p.y, 1.0f);
    return std::abs(local.x - c->center.get().x) < c->size.get().x / 2 + margin &&
           std::abs(local.z - c->center.get().z) < c->size.get().z / 2 + margin;
}

bool hasTriggerBox(const GameObject* g) {
    auto* c = g ? g->getComponent<engine::BoxCollider>() : nullptr;
    return c && c->isTrigger;
}

class WorldBuilderTest : public testing_support::SceneFixture {
protected:
    BuiltWorld buildLevel(const LevelFile& L) {
        BuiltWorld w;
        build([&](engine::Scene& s) { w = world::buildWorld(s, L); });
        return w;
    }
};

TEST_F(WorldBuilderTest, RouteObjectsMatchTheLevel) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        LevelFile L = level(n);
        BuiltWorld w = buildLevel(L);
        ASSERT_EQ(w.stages.size(), L.stages.size());
        EXPECT_EQ(int(w.stations.size()), L.stationCount());
        for (const auto& st : w.stations) {
            // The stop finds the first live "Ring": it must belong to the current stage.
            ASSERT_NE(st.ring, nullptr);
            EXPECT_EQ(st.ring->tag, "Ring");
            EXPECT_EQ(st.ring->parent(), w.stages[st.stage]);
            EXPECT_EQ(st.direction->parent(), w.stages[st.stage]);
            EXPECT_TRUE(hasTriggerBox(st.frontSensor));
            EXPECT_TRUE(hasTriggerBox(st.backSensor));
            // Stop point from the file; the drop point far enough that the walk is seen.
            const Stage& stage = L.stages[std::size_t(st.stage)];
            EXPECT_LT(glm::length(flat(st.stopPoint->transform.position()) - stage.stop.position), 1e-3f);
            EXPECT_GT(glm::length(flat(st.dropPoint->transform.position()) - stage.stop.position), 12.0f);
            // The shelter carries a board lettered with this very station's name.
            ASSERT_NE(st.shelter, nullptr);
            GameObject* sign = nullptr;
            for (GameObject* c : st.shelter->children())
                if (c->name == "StationSign") sign = c;
            ASSERT_NE(sign, nullptr) << stage.name;
            auto* board = sign->getComponent<engine::MeshRenderer>();
            ASSERT_TRUE(board && board->material && board->material->mainTexture);
            EXPECT_EQ(board->material->name, stage.name);
        }
        for (const auto& cp : w.checkpoints) {
            EXPECT_EQ(cp.trigger, w.stages[cp.stage]);
            EXPECT_TRUE(hasTriggerBox(cp.trigger));
            EXPECT_FALSE(cp.passArrow->activeSelf());
            EXPECT_NE(cp.passArrow->parent(), cp.trigger);  // must outlive the hidden stage
        }
        EXPECT_EQ(w.water.size(), L.water.size());
        for (GameObject* g : w.water) {
            EXPECT_EQ(g->tag, "Water");
            EXPECT_TRUE(hasTriggerBox(g));
        }
        for (GameObject* g : w.warnings) {
            EXPECT_TRUE(hasTriggerBox(g));
            ASSERT_FALSE(g->children().empty());
            auto* marker = g->children().front()->getComponent<engine::MeshRenderer>();
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(marker->enabled);  // drawn only while the bus is inside
        }
        for (const auto& t : w.trains) {
            EXPECT_EQ(t.train->tag, "MovingCar");
            EXPECT_FALSE(t.train->activeSelf());
            EXPECT_TRUE(hasTriggerBox(t.trigger));
            // Every train in the shipped levels crosses a road: two posts, a lamp of each set on each.
            EXPECT_GE(t.lampsA.size(), 2u);
            EXPECT_EQ(t.lampsA.size(), t.lampsB.size());
            for (auto* lamp : t.lampsA) EXPECT_FALSE(lamp->enabled || lamp->isStatic) << "dark, and free to switch";
        }
        for (const auto& p : w.traffic) {
            EXPECT_TRUE(p.body->tag == "MovingCar" || p.body->tag == "MovingPerson");
            EXPECT_FALSE(p.waypoints.empty());
        }
        EXPECT_EQ(w.respawns.size(), L.respawns.size());
        EXPECT_EQ(w.barriers.size(), L.barriers.size());
        EXPECT_LT(glm::length(flat(w.startMarker->transform.position()) - L.start.position), 1e-3f);
    }
}

// Buildings are solid: one on the road, on a stop's walk or in the water would end the level.
TEST_F(WorldBuilderTest, SceneryKeepsRoadsWalksAndWaterClear) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        LevelFile L = level(n);
        BuiltWorld w = buildLevel(L);
        EXPECT_GT(w.buildings.size(), 10u);
        for (GameObject* b : w.buildings) {
            for (const Road& r : L.roads)
                for (float s = 0; s <= r.line.length(); s += 1.0f)
                    ASSERT_FALSE(inFootprint(*b, r.line.at(s).position, r.width / 2 + 1.0f))
                        << b->name << " on road " << r.name << " at " << s;
            for (const auto& st : w.stations) {
                glm::vec2 door = L.stages[std::size_t(st.stage)].kerb, drop = flat(st.dropPoint->transform.position());
                for (float t = 0; t <= 1.0f; t += 0.05f) ASSERT_FALSE(inFootprint(*b, glm::mix(door, drop, t), 0.5f));
            }
            for (GameObject* water : w.water)
                ASSERT_FALSE(inFootprint(*water, flat(b->transform.position()), 0.0f)) << b->name << " in the water";
        }
        for (const auto& st : w.stations)
            for (GameObject* water : w.water) {
                EXPECT_FALSE(inFootprint(*water, flat(st.dropPoint->transform.position()), 1.0f));
                EXPECT_FALSE(inFootprint(*water, flat(st.waitPoint->transform.position()), 1.0f));
            }
    }
}

// A raycast vehicle needs ground under every wheel, wherever the route or a respawn puts it.
TEST_F(WorldBuilderTest, GroundColliderUnderTheWholeRoute) {
    for (int n : {1, 10, 14, 20}) {
        SCOPED_TRACE(n);
        LevelFile L = level(n);
        BuiltWorld w = buildLevel(L);
        GameObject* collider = scene().findByName("GroundCollider");
        ASSERT_NE(collider, nullptr);
        auto* box = collider->getComponent<engine::BoxCollider>();
        ASSERT_FALSE(box->isTrigger);
        EXPECT_NEAR(collider->transform.position().y + box->center.get().y + box->size.get().y / 2, world::kDriveY,
                    1e-5);
        for (const Road& r : L.roads)
            for (float s = 0; s <= r.line.length(); s += 5.0f)
                EXPECT_TRUE(inFootprint(*collider, r.line.at(s).position, -30.0f));
        for (const auto& p : w.respawns)
            EXPECT_TRUE(inFootprint(*collider, flat(p.point->transform.position()), -30.0f));
    }
}

TEST_F(WorldBuilderTest, SceneryComesFromTheSeed) {
    LevelFile L = level(8);
    auto positions = [&](const LevelFile& f) {
        BuiltWorld w = buildLevel(f);
        std::vector<glm::vec3> out;
        for (GameObject* b : w.buildings) out.push_back(b->transform.position());
        return out;
    };
    auto a = positions(L), b = positions(L);
    EXPECT_EQ(a, b);
    L.seed += 1;
    EXPECT_NE(positions(L), a);
}

// Scenery may be batched, so it must be marked static; anything shown, hidden or moved must not be.
TEST_F(WorldBuilderTest, OnlyFixedSceneryIsStatic) {
    LevelFile L = level(20);
    BuiltWorld w = buildLevel(L);
    GameObject* statics = scene().findByName("Static");
    ASSERT_NE(statics, nullptr);
    std::vector<engine::MeshRenderer*> fixed, all;
    statics->getComponentsInChildren(fixed);
    w.root->getComponentsInChildren(all);
    EXPECT_GT(fixed.size(), 500u);
    for (auto* r : fixed) EXPECT_TRUE(r->isStatic) << r->gameObject().name;
    for (auto* r : all) {
        bool underStatic = false;
        for (GameObject* g = &r->gameObject(); g; g = g->parent()) underStatic |= g == statics;
        if (!underStatic) {
            EXPECT_FALSE(r->isStatic) << r->gameObject().name;
        }
    }
}

// The thin posts a chase view swings past thin out near the lens; nothing broad does, so a wall
// never opens up.
TEST_F(WorldBuilderTest, OnlyThinPostsFadeByTheLens) {
    for (int n : {1, 20}) {
        buildLevel(level(n));
        std::vector<engine::MeshRenderer*> all;
        scene().findAll(all);
        std::map<std::string, int> posts;
        for (auto* r : all) {
            const std::string& name = r->gameObject().name;
            const bool post = name == "Pole" || name == "StopSignPost" || name == "CrossingPost";
            if (post) ++posts[name];
            if (post) EXPECT_GT(r->material->nearFade, 0.0f) << name << " in level " << n;
            else if (r->material->nearFade > 0.0f) {
                glm::vec3 size = r->mesh->boundsMax - r->mesh->boundsMin;
                EXPECT_LT(std::min(size.x, size.z), 1.5f) << name << " fades but is no post, in level " << n;
            }
        }
        EXPECT_GT(posts["Pole"], 5) << "level " << n;
        EXPECT_GT(posts["StopSignPost"] + posts["CrossingPost"], 0) << "level " << n;
    }
}

// Parked cars and the people on the pavements keep off every road, every stop's walk and every
// spot the bus is put down on; the cars are solid and batched, the people neither.
TEST_F(WorldBuilderTest, StreetLifeKeepsOffRoadsStopsAndTheBus) {
    std::size_t cars = 0, people = 0;
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        LevelFile L = level(n);
        BuiltWorld w = buildLevel(L);
        cars += w.parked.size();
        people += w.strollers.size();
        auto clearOfRoutes = [&](auto&& free, bool busSpots) {
            for (const Road& r : L.roads)
                for (float s = 0; s <= r.line.length(); s += 0.5f)
                    ASSERT_TRUE(free(r.line.at(s).position, r.width / 2));
            for (const auto& st : w.stations) {
                glm::vec2 door = L.stages[std::size_t(st.stage)].kerb, drop = flat(st.dropPoint->transform.position());
                for (float t = 0; t <= 1.0f; t += 0.05f) ASSERT_TRUE(free(glm::mix(door, drop, t), 0.5f));
            }
            if (!busSpots) return;
            ASSERT_TRUE(free(L.start.position, 8.0f));
            for (const auto& p : w.respawns) ASSERT_TRUE(free(flat(p.point->transform.position()), 8.0f));
        };
        for (GameObject* car : w.parked) {
            // Past the kerb stone, so a bus hugging the kerb passes it.
            clearOfRoutes([&](glm::vec2 p, float margin) { return !inFootprint(*car, p, margin + 0.25f); }, true);
            EXPECT_NE(std::find(w.solids.begin(), w.solids.end(), car), w.solids.end());
            std::vector<engine::MeshRenderer*> parts;
            car->getComponentsInChildren(parts);
            for (auto* r : parts) EXPECT_TRUE(r->isStatic);
        }
        if (w.strollers.empty()) continue;
        auto* walks = w.strollers.front()->parent()->getComponent<game::Strollers>();
        ASSERT_NE(walks, nullptr);
        ASSERT_EQ(walks->walks.size(), w.strollers.size());
        for (const auto& walk : walks->walks) {
            std::vector<engine::Collider*> volumes;
            walk.figure->getComponentsInChildren(volumes);
            EXPECT_TRUE(volumes.empty() && walk.figure->tag.empty()) << "scenery only";
            EXPECT_EQ(walk.figure->getComponent<engine::Rigidbody>(), nullptr);
            for (float t = 0; t <= 1.0f; t += 0.1f) {
                glm::vec2 at = flat(glm::mix(walk.a, walk.b, t));
                clearOfRoutes([&](glm::vec2 p, float margin) { return glm::length(p - at) > margin + 1.0f; }, false);
                for (GameObject* car : w.parked) ASSERT_FALSE(inFootprint(*car, at, 0.3f));
            }
        }
    }
    EXPECT_GT(cars, 200u);
    EXPECT_GT(people, 200u);
}

}  // namespace

namespace {

engine::Pattern patternOf(const engine::MeshRenderer& r) {
    if (!r.material->vertexPatterns) return r.material->pattern;
    return engine::patternOf(r.mesh->vertices.front().uv);
}

}  // namespace

// Walls, kerbs and roads carry their pattern into the shader while the matte scenery still shares
// one palette material, so a street stays one batch; water is never patterned.
TEST_F(WorldBuilderTest, SurfacesCarryTheirPatternsThroughTheSharedPalette) {
    using engine::Pattern;
    std::set<Pattern> finishes;
    for (int n : {2, 11}) {
        SCOPED_TRACE(n);
        BuiltWorld w = buildLevel(level(n));
        std::vector<engine::MeshRenderer*> all;
        w.root->getComponentsInChildren(all);
        const engine::Material* palette = nullptr;
        int kerbs = 0;
        for (auto* r : all) {
            const std::string& name = r->gameObject().name;
            if (r->isStatic && r->material->vertexPatterns) {
                if (!palette) palette = r->material.get();
                EXPECT_EQ(r->material.get(), palette) << name << ": one palette, one batch per cell";
                for (const auto& v : r->mesh->vertices) ASSERT_EQ(v.uv, r->mesh->vertices.front().uv) << name;
            }
            if (name == "Building") finishes.insert(patternOf(*r));
            if (name == "Kerb") {
                ++kerbs;
                EXPECT_EQ(patternOf(*r), Pattern::Kerb);
                glm::vec3 runs = r->gameObject().transform.forward();
                glm::vec2 along = engine::alongOf(r->mesh->vertices.front().uv);
                EXPECT_GT(std::abs(glm::dot(along, glm::normalize(flat(runs)))), 0.99f) << "joints across the run";
            }
            if (name == "Surface") {
                EXPECT_EQ(patternOf(*r), Pattern::Asphalt);
            }
            if (name == "Pavement") {
                EXPECT_EQ(patternOf(*r), Pattern::Slabs);
            }
            if (r->material->water) {
                EXPECT_EQ(patternOf(*r), Pattern::None) << "water stays water";
            }
        }
        EXPECT_NE(palette, nullptr);
        EXPECT_GT(kerbs, 0);
    }
    // Which houses a town draws depends on its streets; the two towns together show every finish.
    EXPECT_EQ(finishes, (std::set<Pattern>{Pattern::Brick, Pattern::Render, Pattern::Siding}));
}

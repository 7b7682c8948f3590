// The four bus models: distinct sizes, doors on the kerb side that open, parts the game wires up.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "content/world/BusModels.h"
#include "engine/anim/Animation.h"
#include "engine/render/Render.h"

namespace {

using namespace content::world;

class BusModelsTest : public testing_support::SceneFixture {
protected:
    std::vector<BusParts> buses;
    MaterialSet tyres = makeTyreMaterials();
    void SetUp() override {
        build([&](engine::Scene& s) {
            for (int i = 0; i < kBusCount; ++i) {
                buses.push_back(buildBus(s, i, tyres));
                buses.back().root->transform.localPosition = {float(i) * 20.0f, 0, 0};
            }
        });
    }
};

glm::vec3 extent(const BusParts& b) {
    auto* r = b.body->getComponent<engine::MeshRenderer>();
    return r->mesh->boundsMax - r->mesh->boundsMin;
}

TEST_F(BusModelsTest, FourVisiblyDifferentBuses) {
    const float lengths[] = {7, 10.5f, 12.2f, 13.8f};
    float lastLength = 0, lastHeight = 0;
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < kBusCount; ++i) {
        SCOPED_TRACE(i);
        const BusParts& b = buses[std::size_t(i)];
        glm::vec3 e = extent(b);
        EXPECT_NEAR(e.z, lengths[i], 0.3f);
        EXPECT_GT(e.z, lastLength + 1.0f);
        EXPECT_GE(e.y, lastHeight);
        lastLength = e.z;
        lastHeight = e.y;
        EXPECT_EQ(b.body->parent(), b.root);  // the loader repaints the shell
        EXPECT_EQ(b.body->getComponent<engine::MeshRenderer>()->material, b.paints[0]);
        for (const auto& p : b.paints) colours.insert({p->color.r, p->color.g, p->color.b});
        // Tyres stand on the ground, two per axle, with the tyre set on them.
        EXPECT_EQ(b.tyres.size(), 2 * busDimensions(i).axleZ.size());
        for (GameObject* t : b.tyres) {
            EXPECT_EQ(t->getComponent<engine::MeshRenderer>()->material, tyres[0]);
            EXPECT_NEAR(t->transform.localPosition.get().y, busDimensions(i).wheelRadius, 1e-5);
        }
        EXPECT_EQ(b.indicatorsLeft.size(), 2u);
        EXPECT_EQ(b.indicatorsRight.size(), 2u);
        for (GameObject* l : b.indicatorsLeft) EXPECT_GT(l->transform.localPosition.get().x, 0.0f);
        for (GameObject* l : b.brakeLights) EXPECT_FALSE(l->activeSelf());
        EXPECT_EQ(b.frontContact->tag, "FrontCube");
        EXPECT_EQ(b.backContact->tag, "BackCube");
    }
    EXPECT_EQ(colours.size(), 12u);  // every paint scheme of every bus is its own colour
}

engine::Mesh& childMesh(const GameObject& parent, const std::string& name) {
    for (GameObject* c : parent.children())
        if (c->name == name) return *c->getComponent<engine::MeshRenderer>()->mesh;
    ADD_FAILURE() << "no " << name;
    static engine::Mesh none;
    return none;
}

// Brake and indicator lamps light over their own lenses, proud of them so neither hides the
// other, on the side they belong to; and the tail lamps, which glow at dusk, stay their own mesh.
TEST_F(BusModelsTest, RearLampsLightOverTheirOwnLenses) {
    for (const BusParts& b : buses) {
        SCOPED_TRACE(b.index);
        const engine::Mesh& lenses = childMesh(*b.body, "RearFittings");
        // The lens (x0, x1, y0, y1) under a lamp, and which column of the sheet it shows.
        auto lensUnder = [&](glm::vec3 at) {
            for (std::size_t v = 0; v + 3 < lenses.vertices.size(); v += 4) {
                glm::vec3 lo = lenses.vertices[v].position, hi = lenses.vertices[v + 2].position;
                if (at.x > std::min(lo.x, hi.x) && at.x < std::max(lo.x, hi.x) && at.y > lo.y && at.y < hi.y)
                    return int(lenses.vertices[v].uv.x * 4);
            }
            return -1;
        };
        auto rearOf = [](const std::vector<GameObject*>& lamps) {
            for (GameObject* l : lamps)
                if (l->transform.localPosition.get().z < 0) return l;
            return static_cast<GameObject*>(nullptr);
        };
        ASSERT_EQ(b.brakeLights.size(), 2u);
        std::vector<GameObject*> lit = b.brakeLights;
        lit.push_back(rearOf(b.indicatorsLeft));
        lit.push_back(rearOf(b.indicatorsRight));
        const int column[] = {2, 2, 0, 0};  // brake, brake, amber, amber
        for (std::size_t k = 0; k < lit.size(); ++k) {
            ASSERT_NE(lit[k], nullptr);
            glm::vec3 at = lit[k]->transform.localPosition;
            EXPECT_EQ(lensUnder(at), column[k]) << lit[k]->name;
            EXPECT_LT(at.z + lit[k]->getComponent<engine::MeshRenderer>()->mesh->boundsMax.z, lenses.boundsMin.z)
                << lit[k]->name << " is behind its lens";
        }
        EXPECT_LT(b.brakeLights[0]->transform.localPosition.get().x * b.brakeLights[1]->transform.localPosition.get().x,
                  0.0f);
        EXPECT_GT(rearOf(b.indicatorsLeft)->transform.localPosition.get().x, 0.0f);
        ASSERT_EQ(b.tailLamps.size(), 1u);
        EXPECT_EQ(b.tailLamps[0]->getComponent<engine::MeshRenderer>()->material->name, "tail lamp");
    }
}

// The door clip opens both doors outward on the kerb side (local -X), and they stay open.
TEST_F(BusModelsTest, DoorClipOpensBothDoorsOnTheKerbSide) {
    for (int i = 0; i < kBusCount; ++i) {
        BusParts& b = buses[std::size_t(i)];
        ASSERT_EQ(b.doors.size(), 2u);
        auto* anim = b.root->getComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(b.doorClip, "openDoorBus" + std::to_string(i + 1));
        anim->play(b.doorClip);
    }
    seconds(3.0);
    for (int i = 0; i < kBusCount; ++i) {
        SCOPED_TRACE(i);
        const BusParts& b = buses[std::size_t(i)];
        float halfWidth = busDimensions(i).width / 2;
        for (const DoorInfo& d : b.doorInfo) {
            EXPECT_LT(d.closed.x, -halfWidth);
            EXPECT_EQ(d.door->getComponent<engine::MeshRenderer>()->material, b.paints[0]);
            glm::vec3 now = d.door->transform.localPosition;
            EXPECT_GT(glm::length(now - d.closed), 0.3f) << d.door->name << " did not move";
            EXPECT_LT(now.x, -halfWidth) << d.door->name << " swung into the bus";
        }
    }
}

// Passengers walk to the door point; the side camera must be looking at it.
TEST_F(BusModelsTest, DoorPointAndCamerasFaceTheDoor) {
    for (int i = 0; i < kBusCount; ++i) {
        SCOPED_TRACE(i);
        const BusParts& b = buses[std::size_t(i)];
        glm::vec3 door = b.doorPoint->transform.position();
        EXPECT_LT(b.doorPoint->transform.localPosition.get().x, -busDimensions(i).width / 2);
        EXPECT_NEAR(door.y, 0.0f, 1e-5);
        glm::vec3 cam = b.sideCameraMount->transform.position();
        glm::vec3 toDoor = glm::normalize(door + glm::vec3(0, 1.2f, 0) - cam);
        EXPECT_GT(glm::dot(b.sideCameraMount->transform.forward(), toDoor), 0.999f);
        EXPECT_GT(b.frontCameraMount->transform.forward().z, 0.95f);
    }
}

// Painted words read left to right from where they are seen: from ahead the bus's +X is on the
// viewer's right, from behind its -X.
TEST_F(BusModelsTest, DestinationAndPlatesAreNotMirrored) {
    for (const BusParts& b : buses) {
        SCOPED_TRACE(b.index);
        ASSERT_NE(b.destination, nullptr);
        ASSERT_NE(b.destinationBoard, nullptr);
        EXPECT_EQ(b.destination->getComponent<engine::MeshRenderer>()->material->mainTexture, b.destinationBoard);
        std::vector<const engine::Mesh*> meshes = {b.destination->getComponent<engine::MeshRenderer>()->mesh.get()};
        for (GameObject* k : b.body->children())
            if (k->name == "Plates") meshes.push_back(k->getComponent<engine::MeshRenderer>()->mesh.get());
        ASSERT_EQ(meshes.size(), 2u);
        int faces = 0;
        for (const engine::Mesh* m : meshes)
            for (std::size_t q = 0; q + 3 < m->vertices.size(); q += 4) {
                const auto &a = m->vertices[q], &c = m->vertices[q + 1];
                float viewerRight = a.normal.z > 0 ? 1.0f : -1.0f;  // +X seen from ahead, -X from behind
                EXPECT_GT((c.uv.x - a.uv.x) * (c.position.x - a.position.x) * viewerRight, 0.0f) << m->name;
                ++faces;
            }
        EXPECT_EQ(faces, 3) << "the display and a plate at each end";
    }
}

// A bus number read from a damaged saved key still gives a bus.
TEST_F(BusModelsTest, OutOfRangeIndexGivesTheFirstBus) {
    EXPECT_STREQ(busDimensions(7).name, busDimensions(0).name);
    EXPECT_STREQ(busDimensions(-1).name, busDimensions(0).name);
    BusParts b = buildBus(scene(), 9, tyres);
    EXPECT_EQ(b.index, 0);
    EXPECT_EQ(b.doorClip, "openDoorBus1");
}

}  // namespace

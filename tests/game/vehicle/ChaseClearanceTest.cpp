// The chase view's line to the bus: the box sweep, and the view pulled in front of a wall.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/vehicle/ChaseCamera.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::CameraClearance;

TEST(CameraClearance, SweepsASphereAgainstABox) {
    // A unit box at the origin, turned 45° about up for the last case.
    CameraClearance::Box box;
    box.half = glm::vec3(0.5f);
    // The distance from the centre to a corner, here about 0.866. Turning the box doesn't change
    // it, so the turned copy keeps the value.
    box.reach = glm::length(box.half);
    CameraClearance::Box turned = box;
    turned.axes = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)));
    struct Case {
        const char* what;
        const CameraClearance::Box& b;
        glm::vec3 from, to;
        // The share is how far along the way from "from" to "to" the ball first touches: 0 is the
        // start and 1 the end.
        float radius, share;  // share above 1: a miss
    } cases[] = {
        {"straight through", box, {-2, 0, 0}, {2, 0, 0}, 0.0f, 0.375f},
        {"the ball touches sooner", box, {-2, 0, 0}, {2, 0, 0}, 0.5f, 0.25f},
        {"passes beside", box, {-2, 1, 0}, {2, 1, 0}, 0.0f, 2.0f},
        {"grazed by the ball", box, {-2, 0.8f, 0}, {2, 0.8f, 0}, 0.5f, 0.25f},
        {"stops short", box, {-3, 0, 0}, {-1, 0, 0}, 0.0f, 2.0f},
        {"starts inside", box, {0, 0, 0}, {3, 0, 0}, 0.0f, 2.0f},
        {"corner first when turned", turned, {-2, 0, 0}, {2, 0, 0}, 0.0f, 0.5f - 0.5f * std::sqrt(2.0f) / 4.0f},
    };
    // Straight through covers 4 units and meets the face at x = -0.5, so 1.5 / 4 = 0.375. A ball
    // of radius 0.5 touches at x = -1, giving 0.25. The grazing ball gets 0.25 as well, because
    // the box is grown by the radius with square corners, not rounded ones. Turned by 45°, the
    // edge reaches out to x = -0.707, which gives about 0.323.
    for (const Case& c : cases) {
        float got = CameraClearance::sweep(c.b, c.from, c.to, c.radius);
        if (c.share > 1.0f) EXPECT_GT(got, 1.0f) << c.what;
        else EXPECT_NEAR(got, c.share, 1e-4f) << c.what;
    }
}

class ChaseClearance : public WorldFixture {
protected:
    // The bus faces +z, so the view comes from behind, where the wall fills z from -5.25 to -4.75.
    // The awning spans x from 5.75 to 6.25 and has a ViewBlocker in place of a collider, so it
    // blocks only the view.
    void build(bool wall) {
        buildAndStart([&](Scene& s) {
            bus = &make(s, "Bus");
            bus->addComponent<engine::Rigidbody>().useGravity = false;
            bus->addComponent<engine::BoxCollider>().size = {2.5f, 3, 12};  // its own body never counts
            if (wall) {
                GameObject& w = make(s, "Wall", {0, 2, -5});
                w.addComponent<engine::BoxCollider>().size = {20, 6, 0.5f};
            }
            GameObject& awning = make(s, "Awning", {6, 3, 0});
            awning.addComponent<game::ViewBlocker>().size = {0.5f, 0.1f, 30};
            cam = &make(s, "Chase").addComponent<game::ChaseCamera>();
            cam->target = bus;
            // Must follow the target, since it puts the camera in place at once relative to the
            // bus.
            cam->snap();
        });
    }
    glm::vec3 lens() const { return cam->gameObject().transform.position(); }
    GameObject* bus{};
    game::ChaseCamera* cam{};
};

TEST_F(ChaseClearance, PullsInFrontOfAWallAndOutAgainOnceClear) {
    build(true);
    frames(1);
    EXPECT_LT(cam->pull(), 1.0f);
    // The wall's centre plus half its thickness is the face towards the bus, at z = -4.75.
    EXPECT_GT(lens().z, -5.0f + 0.25f) << "the lens stands in front of the wall";
    // A second check on the line itself: with radius 0, a result above 1 means no part of the wall
    // lies between the lens and the point it looks at.
    EXPECT_GT(CameraClearance::sweep(CameraClearance::boxOf(scene().findByName("Wall")->transform, {}, {20, 6, 0.5f}),
                                     lens(), cam->lookPoint(), 0.0f),
              1.0f);
    // Driven away from the wall, the view eases back out to its full distance.
    bus->transform.setPosition({0, 0, 20});
    // The bus has moved but no frame has run, so this is still the pull from in front of the wall.
    const float blocked = cam->pull();
    frames(1);
    EXPECT_GT(cam->pull(), blocked);
    EXPECT_LT(cam->pull(), 0.5f) << "no jump back out";
    frames(120);
    EXPECT_NEAR(cam->pull(), 1.0f, 1e-3f);
    // The lens is 10 behind and 4 up, and looks at a point 1.2 up, so the full distance is the
    // root of 10² + 2.8², about 10.39.
    EXPECT_NEAR(glm::distance(lens(), cam->lookPoint()), glm::length(glm::vec2(10.0f, 4.0f - 1.2f)), 0.05f);
}

TEST_F(ChaseClearance, TurnedToFaceAnAwningTheViewStaysOutOfIt) {
    build(false);
    frames(1);
    EXPECT_FLOAT_EQ(cam->pull(), 1.0f) << "open street: the full distance";
    cam->headingOffset = -90.0f;  // swing the lens round to the awning's side
    frames(120);
    EXPECT_LT(cam->pull(), 1.0f);
    // The awning's centre less half its width is the side facing the bus, at x = 5.75.
    EXPECT_LT(lens().x, 6.0f - 0.25f);
}

}  // namespace
}  // namespace world_test

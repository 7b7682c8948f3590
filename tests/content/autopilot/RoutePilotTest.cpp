// The autopilot's decisions on a simple kinematic bus: it follows bends in its lane and yields.
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/RoutePilot.h"

namespace {

using content::DriveCommand;
using content::RoutePilot;

// A bicycle model: enough to close the loop around the pilot.
struct ToyBus {
    // Ground position as (x, z) in metres. Heading is in degrees and 0 faces +Z, the second
    // component.
    glm::vec2 pos{0, 0};
    float heading = 0.0f, speed = 0.0f;
    void step(const DriveCommand& c, float dt) {
        // Full throttle gains 2.5 m/s each second and full brake takes off 6. The clamp keeps a
        // held brake from driving the bus backwards.
        speed += (c.throttle * 2.5f - c.brake * 6.0f) * dt;
        speed = std::max(0.0f, speed);
        // Full steer turns the wheel by 32 degrees. At 5.5 m/s that gives tan(32°) = 0.62 rad/s,
        // about 36 degrees of heading per second; at rest the heading does not change.
        float wheel = glm::radians(c.steer * 32.0f);
        heading -= glm::degrees(speed / 5.5f * std::tan(wheel)) * dt;  // steer right: heading falls
        pos += content::headingDir(heading) * speed * dt;
    }
};

TEST(RoutePilot, FollowsABentRouteInTheKerbSideLaneAndStopsAtTheEnd) {
    content::Polyline line({{0, 0}, {0, 100}, {60, 160}, {60, 260}});
    // The bends make the route about 284.9 m long, so the pilot is told to stop near 264.9.
    RoutePilot pilot(line, 2.0f, {}, line.length() - 20.0f);
    ToyBus bus;
    float worst = 0.0f;
    for (int i = 0; i < 60 * 80; ++i) {
        bus.step(pilot.step(bus.pos, bus.heading, bus.speed, {}), 1.0f / 60);
        float off = line.project(bus.pos).distance;
        // The bus starts on the centre line, 2 m off its lane, so the first 15 m are left out
        // while it moves over, and so is the very end.
        if (pilot.progress() > 15.0f && pilot.progress() < line.length() - 25.0f)
            worst = std::max(worst, std::abs(off - 2.0f));
    }
    EXPECT_LT(worst, 1.6f) << "stays in its lane through the bends";
    EXPECT_GT(pilot.progress(), line.length() - 25.0f);
    EXPECT_LT(bus.speed, 0.3f) << "comes to rest at the end of the route";
}

TEST(RoutePilot, YieldsToAnObstacleAheadAndGoesOnOnceItIsGone) {
    content::Polyline line({{0, 0}, {0, 300}});
    RoutePilot pilot(line, 2.0f, {}, 290.0f);
    ToyBus bus;
    bus.pos = {-2, 0};
    std::vector<content::Obstacle> car{{{-2, 60}}};
    for (int i = 0; i < 60 * 20; ++i) bus.step(pilot.step(bus.pos, bus.heading, bus.speed, car), 1.0f / 60);
    EXPECT_TRUE(pilot.yielding());
    EXPECT_LT(bus.speed, 0.2f);
    EXPECT_LT(bus.pos.y, 60.0f - 4.0f) << "stops short of the car";
    for (int i = 0; i < 60 * 5; ++i) bus.step(pilot.step(bus.pos, bus.heading, bus.speed, {}), 1.0f / 60);
    EXPECT_FALSE(pilot.yielding());
    EXPECT_GT(bus.speed, 3.0f);
}

TEST(RoutePilot, RollsSlowlyIntoTheNextStation) {
    content::Polyline line({{0, 0}, {0, 300}});
    RoutePilot pilot(line, 2.0f, {120.0f}, 290.0f);
    ToyBus bus;
    float atStop = -1.0f;
    // -1 doubles as "not there yet": it keeps the loop running, and if 40 s pass without arrival
    // it fails the lower bound below. The speed is taken 2 m before the station at 120.
    for (int i = 0; i < 60 * 40 && atStop < 0; ++i) {
        bus.step(pilot.step(bus.pos, bus.heading, bus.speed, {}), 1.0f / 60);
        if (pilot.progress() >= 118.0f) atStop = bus.speed;
    }
    EXPECT_GT(atStop, 0.5f);
    EXPECT_LT(atStop, 5.0f) << "slow enough for the contacts to hold it where it stands";
}

// Corners of the lane are rounded to the bus's bend, less where a leg is too short for it; the
// straight parts stay in the lane.
TEST(RoutePilot, RoundsEachLaneCornerToTheBendOrTheRoomThereIs) {
    struct Case {
        float leg, radius, tangent;  // first leg's length, the bend asked for, the rounding expected
    };
    for (Case c : {Case{100, 10, 10}, Case{10, 10, 4.5f}}) {
        SCOPED_TRACE(c.leg);
        // North, then a left turn to the east; the lane is 2 m to the right (-X, then +Z).
        content::Polyline line =
            RoutePilot::laneLine(content::Polyline({{0, 0}, {0, c.leg}, {100, c.leg}}), 2.0f, c.radius);
        glm::vec2 corner{-2.0f, c.leg + 2.0f};
        EXPECT_EQ(line.points().front(), glm::vec2(-2, 0));
        EXPECT_EQ(line.points().back(), glm::vec2(100, c.leg + 2.0f));
        float nearest = 1e9f;
        for (glm::vec2 q : line.points()) {
            nearest = std::min(nearest, glm::distance(q, corner));
            if (q.y < corner.y - c.tangent - 0.01f) {
                EXPECT_NEAR(q.x, -2.0f, 1e-4f) << "left the lane before the bend";
            }
        }
        // A curve through the corner's two tangent points: its middle lies 0.35 t inside.
        EXPECT_NEAR(nearest, 0.354f * c.tangent, 0.05f);
    }
}

}  // namespace

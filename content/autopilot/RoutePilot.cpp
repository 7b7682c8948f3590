#include "content/autopilot/RoutePilot.h"

#include <algorithm>
#include <cmath>

namespace content {

RoutePilot::RoutePilot(Polyline route, float laneOffset, std::vector<float> stops, float endAt, PilotTuning t)
    : route_(std::move(route)), lane_(laneOffset), stops_(std::move(stops)), end_(endAt), t_(t) {}

DriveCommand RoutePilot::step(glm::vec2 pos, float heading, float speed, const std::vector<glm::vec2>& obstacles) {
    DriveCommand cmd;
    // Progress only moves forward: a bus that swings wide never snaps back to an earlier leg.
    auto proj = route_.project(pos);
    if (proj.s > s_ - 5.0f) s_ = std::max(s_, proj.s);
    glm::vec2 fwd = headingDir(heading);

    // Steering: pure pursuit toward a point ahead in the lane.
    auto ahead = route_.at(std::min(s_ + t_.lookahead, route_.length()));
    glm::vec2 target = ahead.position + rightOf(ahead.direction) * lane_;
    glm::vec2 to = target - pos;
    float want = headingOf(to);
    float err = want - heading;
    while (err > 180.0f) err -= 360.0f;
    while (err < -180.0f) err += 360.0f;
    // Heading grows toward +X, which is the driver's left in these right-handed axes: a positive
    // error is a left turn, and the vehicle's steer is positive to the right.
    cmd.steer = std::clamp(-err / t_.maxSteerDeg, -1.0f, 1.0f);
    if (speed < 0.0f) cmd.steer = -cmd.steer;

    // Speed: cruise, slower near bends and the next stop, stopped at the end of the route.
    float wanted = t_.cruise;
    if (route_.distanceToBend(s_) < 22.0f) wanted = std::min(wanted, t_.bendSpeed);
    if (next_ < static_cast<int>(stops_.size())) {
        float d = stops_[next_] - s_;
        if (d < 30.0f && d > -15.0f) wanted = std::min(wanted, t_.approachSpeed + std::max(0.0f, d - 8.0f) * 0.25f);
    }
    if (s_ >= end_ + 10.0f) wanted = 0.0f;

    // Yield: anything in the corridor ahead stops the bus.
    yielding_ = false;
    for (const glm::vec2& o : obstacles) {
        glm::vec2 d = o - pos;
        float along = glm::dot(d, fwd);
        float across = std::abs(glm::dot(d, rightOf(fwd)));
        if (along > 0.0f && along < t_.yieldDistance + speed * 1.0f && across < t_.yieldHalfWidth) {
            yielding_ = true;
            wanted = 0.0f;
        }
    }

    float e = wanted - speed;
    if (e > 0.0f) {
        cmd.throttle = std::clamp(e * t_.speedGain, 0.15f, 1.0f);
    } else {
        cmd.brake = std::clamp(-e * t_.speedGain, wanted == 0.0f ? 0.4f : 0.0f, 1.0f);
    }
    return cmd;
}

}  // namespace content

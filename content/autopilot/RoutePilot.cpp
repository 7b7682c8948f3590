#include "content/autopilot/RoutePilot.h"

#include <algorithm>
#include <cmath>

namespace content {

RoutePilot::RoutePilot(Polyline route, float laneOffset, std::vector<float> stops, float endAt, PilotTuning t)
    : route_(std::move(route)),
      laneLine_(laneLine(route_, laneOffset, t.turnRadius)),
      stops_(std::move(stops)),
      end_(endAt),
      t_(t) {}

Polyline RoutePilot::laneLine(const Polyline& route, float offset, float radius) {
    const auto& p = route.points();
    if (p.size() < 2) return route;
    std::vector<glm::vec2> out;
    auto dir = [&](std::size_t i) { return glm::normalize(p[i + 1] - p[i]); };
    out.push_back(p.front() + rightOf(dir(0)) * offset);
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        glm::vec2 d0 = dir(i - 1), d1 = dir(i);
        glm::vec2 a = p[i] + rightOf(d0) * offset, b = p[i] + rightOf(d1) * offset;
        float cross = d0.x * d1.y - d0.y * d1.x;
        if (std::abs(cross) < 1e-3f) {
            out.push_back(a);
            continue;
        }
        // Where the two offset legs meet, then a curve from one leg to the other through it.
        float u = ((b.x - a.x) * d1.y - (b.y - a.y) * d1.x) / cross;
        glm::vec2 corner = a + d0 * u;
        float turn = std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f));
        float room = 0.45f * std::min(glm::length(p[i] - p[i - 1]), glm::length(p[i + 1] - p[i]));
        float tangent = std::min(radius * std::tan(std::min(turn, 2.6f) / 2), room);
        glm::vec2 from = corner - d0 * tangent, to = corner + d1 * tangent;
        for (int k = 0; k <= 8; ++k) {
            float w = k / 8.0f;
            out.push_back((1 - w) * (1 - w) * from + 2 * w * (1 - w) * corner + w * w * to);
        }
    }
    out.push_back(p.back() + rightOf(dir(p.size() - 2)) * offset);
    return Polyline(std::move(out));
}

DriveCommand RoutePilot::step(glm::vec2 pos, float heading, float speed, const std::vector<Obstacle>& obstacles) {
    DriveCommand cmd;
    // Progress only moves forward: a bus that swings wide never snaps back to an earlier leg.
    auto proj = route_.project(pos);
    if (proj.s > s_ - 5.0f) s_ = std::max(s_, proj.s);
    glm::vec2 fwd = headingDir(heading);

    // Steering: pure pursuit toward a point ahead on the lane's rounded line.
    auto laneProj = laneLine_.project(pos);
    if (laneProj.s > laneS_ - 5.0f) laneS_ = std::max(laneS_, laneProj.s);
    glm::vec2 target = laneLine_.at(std::min(laneS_ + t_.lookahead, laneLine_.length())).position;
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
    for (const Obstacle& o : obstacles) {
        glm::vec2 d = o.at - pos;
        float along = glm::dot(d, fwd);
        float across = std::abs(glm::dot(d, rightOf(fwd)));
        bool gone = o.in > 0.0f && o.in * std::max(speed, 0.5f) > along + 2.0f * t_.noseAhead + 2.0f;
        // Beside the bus's own length already: standing still would not take it out of the way.
        // Where one is only foreseen, a nose already at the spot drives on and clears it.
        bool beside = along < t_.noseAhead + (o.in > 0.0f ? 1.0f : -1.5f);
        if (!gone && !beside && along > 0.0f && along < t_.noseAhead + t_.yieldDistance + speed * 1.0f &&
            across < t_.yieldHalfWidth) {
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

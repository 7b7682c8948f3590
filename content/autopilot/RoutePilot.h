// The autopilot's driving brain: follows the route road in the kerb-side lane, slows for bends
// and stations, and yields to anything in its path. Pure geometry, so it can be tested alone.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/levels/Polyline.h"

namespace content {

struct DriveCommand {
    float steer = 0.0f;     // -1 full left … 1 full right
    float throttle = 0.0f;  // 0 … 1
    float brake = 0.0f;     // 0 … 1
};

// Something to yield to: where it is or will be, and in how many seconds.
struct Obstacle {
    glm::vec2 at;
    float in = 0.0f;
};

struct PilotTuning {
    float cruise = 9.0f;          // m/s, about 32 km/h
    float bendSpeed = 5.0f;       // through a bend
    float approachSpeed = 3.5f;   // rolling into a station
    float lookahead = 9.0f;       // m ahead on the line
    float maxSteerDeg = 32.0f;    // the wheel angle that full steer gives
    float yieldDistance = 16.0f;  // from the nose
    float noseAhead = 0.0f;       // the nose's distance ahead of the position steered by
    float yieldHalfWidth = 3.2f;
    float speedGain = 0.6f;
    // The bend the bus can hold at bend speed: corners are rounded to it, so a long bus starts
    // its turn early instead of running wide after the corner.
    float turnRadius = 7.0f;
};

class RoutePilot {
public:
    // `laneOffset`: metres right of the centre line (the kerb-side lane). `stops`: arc lengths
    // of the stations' stop points, in route order; `endAt` where the route ends.
    RoutePilot(Polyline route, float laneOffset, std::vector<float> stops, float endAt, PilotTuning t = {});

    // One decision. `heading` in degrees (0 faces +Z, 90 faces +X); `speed` m/s along the heading.
    // `obstacles`: ground positions of traffic and pedestrians, now and foreseen. A foreseen one
    // counts only if it arrives before the whole bus has gone by at its present speed.
    DriveCommand step(glm::vec2 position, float heading, float speed, const std::vector<Obstacle>& obstacles);

    // The line driven: the kerb-side lane `offset` right of `route`, each corner rounded to
    // `radius` (less where the legs are short).
    static Polyline laneLine(const Polyline& route, float offset, float radius);

    float progress() const { return s_; }
    int nextStop() const { return next_; }
    bool yielding() const { return yielding_; }
    // Called when a station has held and released the bus: aim for the next one.
    void stopServed() {
        if (next_ < static_cast<int>(stops_.size())) ++next_;
    }

private:
    Polyline route_;
    Polyline laneLine_;
    std::vector<float> stops_;
    float end_;
    PilotTuning t_;
    float s_ = 0.0f;
    float laneS_ = 0.0f;  // progress along laneLine_
    int next_ = 0;
    bool yielding_ = false;
};

}  // namespace content

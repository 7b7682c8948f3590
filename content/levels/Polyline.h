// A centre line on the ground plane, measured by arc length: where route objects sit.
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace content {

// Ground coordinates are (x, z) in metres; heading is yaw in degrees about +Y, 0 facing +Z and
// 90 facing +X. With right-handed axes the driver's right of direction d is (-d.z, d.x).
inline glm::vec2 rightOf(glm::vec2 dir) { return {-dir.y, dir.x}; }
glm::vec2 headingDir(float headingDeg);
float headingOf(glm::vec2 dir);

class Polyline {
public:
    Polyline() = default;
    explicit Polyline(std::vector<glm::vec2> points);

    const std::vector<glm::vec2>& points() const { return points_; }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // Arc length at the start of each point (cumulative()[0] == 0).
    const std::vector<float>& cumulative() const { return cumulative_; }

    struct Sample {
        glm::vec2 position;
        glm::vec2 direction;  // unit, along the segment holding s
    };
    // s is clamped to [0, length].
    Sample at(float s) const;
    // Distance along the line from s to the nearest interior vertex (a bend); infinite with none.
    float distanceToBend(float s) const;
    // Arc length of the point on the line closest to p, and that distance.
    struct Projection {
        float s;
        float distance;
    };
    Projection project(glm::vec2 p) const;

private:
    std::vector<glm::vec2> points_;
    std::vector<float> cumulative_;
};

}  // namespace content

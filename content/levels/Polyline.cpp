/*
 * Measures a line of ground points by arc length. The constructor stores a running total beside
 * the points, and the queries share that table: at() turns metres into a position and direction,
 * while project() turns a position back into metres. Both arrays keep the same size, so one index
 * serves both.
 */
#include "content/levels/Polyline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

glm::vec2 headingDir(float headingDeg) {
    float a = glm::radians(headingDeg);
    return {std::sin(a), std::cos(a)};
}

float headingOf(glm::vec2 dir) { return glm::degrees(std::atan2(dir.x, dir.y)); }

Polyline::Polyline(std::vector<glm::vec2> points) : points_(std::move(points)) {
    float total = 0.0f;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += glm::length(points_[i] - points_[i - 1]);
        cumulative_.push_back(total);
    }
}

Polyline::Sample Polyline::at(float s) const {
    if (points_.empty()) return {{0, 0}, {0, 1}};
    if (points_.size() == 1) return {points_[0], {0, 1}};
    s = std::clamp(s, 0.0f, length());
    // First segment whose end reaches s: a binary search, so placing many things stays cheap.
    auto end = std::lower_bound(cumulative_.begin() + 1, cumulative_.end() - 1, s);
    // The search skips the first and last totals, so seg + 1 is a valid index even at the ends.
    // With totals 0, 10, 30, s = 10 gives segment 0 and s = 30 gives segment 1.
    std::size_t seg = static_cast<std::size_t>(end - cumulative_.begin()) - 1;
    glm::vec2 a = points_[seg], b = points_[seg + 1];
    float len = cumulative_[seg + 1] - cumulative_[seg];
    // Repeated points make a zero-length segment, which would divide by zero here.
    glm::vec2 dir = len > 0.0f ? (b - a) / len : glm::vec2(0, 1);
    return {a + dir * (s - cumulative_[seg]), dir};
}

float Polyline::distanceToBend(float s) const {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) best = std::min(best, std::abs(cumulative_[i] - s));
    return best;
}

Polyline::Projection Polyline::project(glm::vec2 p) const {
    Projection best{0.0f, std::numeric_limits<float>::infinity()};
    if (points_.size() == 1) return {0.0f, glm::length(p - points_[0])};
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        glm::vec2 a = points_[i], d = points_[i + 1] - a;
        float len2 = glm::dot(d, d);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
        float dist = glm::length(p - (a + d * t));
        // A tie keeps the earlier segment. An empty line leaves s at 0 with infinite distance.
        if (dist < best.distance) best = {cumulative_[i] + t * std::sqrt(len2), dist};
    }
    return best;
}

}  // namespace content

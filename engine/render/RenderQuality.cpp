/*
 * Decides how much to draw and at what resolution. Auto is first resolved to a real tier, which
 * selects the features, the pixel ratio cap and the governor's range. The governor moves its scale
 * inside that range from measured frame times, and cappedScale shrinks the result for dense
 * screens without touching the governor's state.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

std::optional<Quality> parseQuality(const std::string& name) {
    if (name == "auto") return Quality::Auto;
    if (name == "low") return Quality::Low;
    if (name == "medium") return Quality::Medium;
    if (name == "high") return Quality::High;
    return std::nullopt;
}

const char* qualityName(Quality q) {
    switch (q) {
        case Quality::Low: return "low";
        case Quality::Medium: return "medium";
        case Quality::High: return "high";
        default: return "auto";
    }
}

bool isSoftwareRenderer(const std::string& name) {
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos;
}

Quality resolveQuality(Quality q, bool softwareRenderer) {
    if (q != Quality::Auto) return q;
    return softwareRenderer ? Quality::Low : Quality::High;
}

RenderScaleGovernor::RenderScaleGovernor(Quality resolved, double budgetSeconds) : budget_(budgetSeconds) {
    setQuality(resolved);
}

void RenderScaleGovernor::setQuality(Quality resolved) {
    // A software rasteriser's cost follows the pixel count, the square of these.
    switch (resolved) {
        case Quality::Low: min_ = 0.35f, max_ = 0.5f; break;
        case Quality::Medium: min_ = 0.5f, max_ = 0.75f; break;
        default: min_ = 0.6f, max_ = 1.0f; break;
    }
    // A quality change starts at the new ceiling with an empty window, so frames timed at the old
    // quality do not sway the next decision.
    scale_ = max_;
    sum_ = 0;
    count_ = 0;
}

void RenderScaleGovernor::frame(double seconds) {
    sum_ += seconds;
    if (++count_ < kWindow) return;
    // With a budget of 16.7 ms, a mean above 17.5 ms lowers the scale and one below 10 ms raises
    // it. From 1.0, late windows give 0.85, 0.72, 0.61, then the floor of 0.6.
    double mean = sum_ / count_;
    sum_ = 0;
    count_ = 0;
    // Down quickly when late; up only with plenty of room, so it does not flip back and forth.
    if (mean > budget_ * 1.05) scale_ = std::max(min_, scale_ * 0.85f);
    else if (mean < budget_ * 0.6) scale_ = std::min(max_, scale_ * 1.1f);
}

RenderFeatures featuresFor(Quality q) {
    RenderFeatures f;
    f.rainDrops = 500;
    f.snowFlakes = 350;
    // Tiers build on each other: a higher one keeps what was set above its own block and
    // overwrites only what differs.
    if (q == Quality::Low || q == Quality::Auto) return f;
    f.shadows = true;
    f.shadowMapSize = 1024;
    f.shadowRadius = 40.0f;
    f.pixelLighting = true;
    f.lamps = 4;
    f.cloudOctaves = 3;
    f.splashes = true;
    f.rainDrops = 1400;
    f.snowFlakes = 900;
    if (q == Quality::Medium) return f;
    f.shadowMapSize = 2048;
    f.shadowRadius = 60.0f;
    f.reflections = true;
    f.lamps = 8;
    f.rainDrops = 2400;
    f.snowFlakes = 1600;
    f.drawDistance = 1.4f;
    return f;
}

}  // namespace engine

namespace engine {

float pixelRatioCap(Quality resolved) {
    switch (resolved) {
        case Quality::Low: return 1.0f;
        case Quality::Medium: return 1.5f;
        default: return 2.0f;
    }
}

float cappedScale(const RenderScaleGovernor& governor, Quality resolved, float pixelRatio) {
    const float ratio = pixelRatio > 1.0f ? pixelRatio : 1.0f;
    // Medium at ratio 3 has a top of min(0.75, 1.5 / 3) = 0.5, so a governor scale of 0.75 becomes
    // 0.5 and one of 0.5 becomes 0.33.
    const float top = std::min(governor.ceiling(), pixelRatioCap(resolved) / ratio);
    return governor.scale() * (top / governor.ceiling());
}

}  // namespace engine

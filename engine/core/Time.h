// Game clock: scaled frame time, accumulated game time and the fixed physics step.
#pragma once
#include <cstdint>

namespace engine {

struct Time {
    // Headless runs always step this much; windowed runs clamp the real frame time to maxFrame.
    static constexpr double kFixedFrame = 1.0 / 60.0;
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr double kMaxFrame = 0.1;
    // Comparisons against due times allow for accumulated floating-point error,
    // so a 2.5 s wait fires on frame 150 and not 151.
    static constexpr double kEpsilon = 1e-7;

    double timeScale = 1.0;
    // Full-screen overlays (adverts) hold game time whatever speed the game sets meanwhile, across
    // scene loads too; while any hold is taken game time stands still. Releasing gives back the
    // game's own speed.
    int holds = 0;
    bool held() const { return holds > 0; }
    double deltaTime = 0.0;          // scaled, seconds
    double unscaledDeltaTime = 0.0;  // real, seconds
    double time = 0.0;               // game time: stops while timeScale is 0
    double unscaledTime = 0.0;
    double fixedDeltaTime = kFixedStep;
    std::uint64_t frameCount = 0;

    float dt() const { return static_cast<float>(deltaTime); }
};

}  // namespace engine

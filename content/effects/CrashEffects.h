// What a crash looks like besides the camera's jolt: a splash where the bus meets the water, and
// a struck pedestrian knocked over until the bus is back on the road.
#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace content {

// Drops and spray thrown up from the water's surface. Idle it is inactive and costs nothing; a
// burst shows it and it hides itself once the last drop is back in the water.
class Splash : public engine::Component {
public:
    static constexpr double kSeconds = 1.4;  // the highest drop is back by then
    // Drops thrown from a bus-sized footprint around `at` (on the surface), along `forward`.
    void burst(const glm::vec3& at, const glm::vec3& forward, float halfLength, float halfWidth);
    bool splashing() const { return gameObject().isLive(); }
    void update() override;

    struct Drop {
        engine::GameObject* piece = nullptr;
        glm::vec2 edge{0.0f};  // where on the footprint's rim, -1 … 1 along width and length
        glm::vec3 velocity{0.0f};
        float size = 1.0f;
    };
    std::vector<Drop> drops;  // laid out by buildSplash

private:
    glm::vec3 at_{0.0f}, forward_{0, 0, 1};
    float halfLength_ = 5.0f, halfWidth_ = 1.2f;
    double t_ = 0.0;
};

// Hears the crash detector: water bursts the splash at the bus, a pedestrian falls over.
class CrashEffects : public engine::Component {
public:
    static constexpr double kFallSeconds = 0.5;
    Splash* splash = nullptr;

    void start() override;
    void update() override;
    // The struck person's figure, while it is down.
    engine::GameObject* downed() const { return figure_; }

private:
    void fall(engine::GameObject& person);
    void standUp();

    engine::Subscription struck_;
    engine::GameObject* figure_ = nullptr;
    glm::quat upright_{1, 0, 0, 0};
    glm::vec3 axis_{1, 0, 0};  // in the figure's parent's frame
    double fallen_ = 0.0;
};

engine::GameObject& buildSplash(engine::Scene& s);

}  // namespace content

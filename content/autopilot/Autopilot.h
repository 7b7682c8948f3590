// Drives the bus through a level like a careful player: follows the route, stops at stations,
// waits for the doors, yields to traffic. It speaks through the gamepad inputs, so the vehicle
// controller drives exactly as it would for a person.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "content/autopilot/RoutePilot.h"
#include "content/levels/LevelFile.h"
#include "engine/core/Component.h"

namespace content {

class Autopilot : public engine::Component {
public:
    // The level the bus is in; set by the scene builder.
    const LevelFile* level = nullptr;
    PilotTuning tuning;

    void start() override;
    void update() override;
    bool active() const { return pilot_.has_value(); }

private:
    engine::GameObject* bus_ = nullptr;
    std::optional<RoutePilot> pilot_;
    bool wasHeld_ = false;
    glm::vec3 lastPos_{0.0f};
    std::vector<engine::GameObject*> movers_;  // traffic and pedestrians of the level
    std::vector<glm::vec3> moverLast_;         // their positions a frame ago
    static constexpr float kForeseeSeconds = 6.0f;
    std::vector<Obstacle> obstacles_;  // reused every frame
};

}  // namespace content

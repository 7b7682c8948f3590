// People on the pavements who are scenery only: each walks its stretch to one end, stands a
// while and walks back. No bodies and no tags, so neither the rules nor the autopilot see them.
#pragma once
#include <vector>

#include "game/shared/Common.h"

namespace game {

class Strollers : public Component {
public:
    struct Walk {
        GameObject* figure = nullptr;  // feet on its origin, facing +Z; its clip follows the root
        glm::vec3 a{0.0f}, b{0.0f};    // the stretch's ends; equal for someone who only stands
        float speed = 1.2f;            // m/s
        float pause = 3.0f;            // s stood at each end
        float at = 0.0f;               // 0 at a .. 1 at b
        bool towardB = true;
        float waited = 0.0f;
    };
    std::vector<Walk> walks;

    void awake() override;
    void update() override;
    // One step of every walk, for tests: the figures' poses after `dt` seconds.
    void advance(float dt);
};

}  // namespace game

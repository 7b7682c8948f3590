// A checkpoint: advances the route stage, flashes the guidance arrow and switches scenery.
#pragma once
#include "game/shared/Common.h"

namespace game {

class showArrows : public Component {
public:
    GameObject* arrow = nullptr;
    std::vector<GameObject*> cube_activators;
    std::vector<GameObject*> cube_Deactivators;

    static constexpr double kArrowSeconds = 1.0;

    void onTriggerEnter(engine::Collider& other) override;
    void removeArrow();

private:
    void swap();
    void clear();
};

}  // namespace game

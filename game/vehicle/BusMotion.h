// What a bus's drawn parts do as it drives: wheels roll at its speed, the front ones turn with the
// steering and ride the suspension; wipers sweep in the rain. Pictures only: nothing here feeds
// back into the physics.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "game/shared/Common.h"

namespace game {

class BusMotion : public Component {
public:
    struct Wheel {
        GameObject* tyre = nullptr;
        float radius = 0.5f;
        bool steers = false;
        glm::vec3 rest{0.0f};  // local position standing on level ground
        glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Wheel> wheels;
    std::vector<GameObject*> wipers;  // each swings about its own local Z from its resting angle
    float wiperSweepDegrees = 80.0f;
    float wiperPeriod = 1.4f;  // seconds for a full sweep out and back
    int rainMode = 4;          // the stored "Mode" of the rainy weather

    // Radians the wheels have turned and the wipers' phase; both carry on across frames.
    float spin() const { return spin_; }
    float steer() const { return steer_; }

    // The tyre's turn for a given roll and steering angle (radians; positive steers toward +X).
    static glm::quat wheelTurn(glm::quat base, float spin, float steer);

    void lateUpdate() override;

private:
    void moveWipers(float dt);
    float spin_ = 0.0f, steer_ = 0.0f, wiperPhase_ = 0.0f;
};

}  // namespace game

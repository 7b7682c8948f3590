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
    GameObject* body = nullptr;       // the drawn shell, leaned over the wheels
    float leanPerG = 4.0f;            // degrees of roll and pitch per g of cornering or braking
    float maxLean = 3.5f;             // degrees
    std::vector<GameObject*> wipers;  // each swings about its own local Z from its resting angle
    float wiperSweepDegrees = 80.0f;
    float wiperPeriod = 1.4f;  // seconds for a full sweep out and back
    // On the bus's Animator: the doors' opening clip, and the one played when a stop lets the
    // bus go with them open. Only the picture closes: the stop's timing is its own.
    std::string openClip, closeClip;

    // Radians the wheels have turned and the wipers' phase; both carry on across frames.
    float spin() const { return spin_; }
    float steer() const { return steer_; }
    glm::vec2 lean() const { return lean_; }  // degrees: roll toward the body's +X, pitch nose down

    // The tyre's turn for a given roll and steering angle (radians; positive steers toward +X).
    static glm::quat wheelTurn(glm::quat base, float spin, float steer);

    void lateUpdate() override;

private:
    void moveWipers(float dt);
    void closeDoorsOnRelease(bool held);
    void leanBody(float dt, bool riding);
    glm::vec3 lastVelocity_{0.0f};
    glm::vec2 lean_{0.0f};
    bool wasHeld_ = false;
    float spin_ = 0.0f, steer_ = 0.0f, wiperPhase_ = 0.0f;
};

}  // namespace game

namespace game {

// A bus stopped over water goes down nose first, to its windows. The crash rule has already
// frozen it; this only moves the frozen body, and lets go the moment the body is live again
// (a respawn puts it back on the road).
class SinkingBus : public Component {
public:
    float depth = 1.9f;            // metres it goes down
    float seconds = 3.5f;          // to get there
    float noseDownDegrees = 6.0f;  // the heavy end first
    // The footprint tested against the water: the crash volume's, so a bus that touched the
    // water with any corner sinks, however slowly it rolled in.
    float halfLength = 5.0f;
    float halfWidth = 1.2f;

    bool sinking() const { return sinking_; }
    float sunk() const { return sunk_; }

    void update() override;

private:
    bool overWater(float& towardFront) const;
    std::vector<engine::BoxCollider*> water_;
    bool lookedForWater_ = false;
    bool sinking_ = false;
    float sunk_ = 0.0f, tilt_ = 0.0f;
    glm::vec3 from_{0.0f};
    glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game

// The follow camera behind the bus: the level sets its target, distance and height.
#pragma once
#include "game/shared/Common.h"
#include "game/vehicle/CameraClearance.h"

namespace game {

// Swings toward a heading behind the target and rides along with it. The camera is placed from
// the target's position every frame (only heading, distance and height are eased), so the bus
// holds still on screen however the frame time falls against the physics steps.
class ChaseCamera : public Component {
public:
    GameObject* target = nullptr;
    float distance = normalDistance(1);  // a full-size bus's until the level sets it
    float height = 4.0f;
    // The player's closer or farther view: scales every distance the game sets.
    float distanceScale = 1.0f;
    // How quickly distance/height and heading catch up, per second.
    float followRate = 4.0f;
    float headingRate = 3.0f;
    // Added to the wanted heading (degrees), on top of the bus-model trim.
    float headingOffset = 0.0f;
    // The bus model's own trim (degrees); the level controller sets it for the chosen bus.
    float headingTrim = 0.0f;
    static constexpr float kBusZeroHeadingTrim = -1.3f;  // bus 0 looks 1.3° to its left
    // The usual distance behind bus `bus` (index): the smallest bus is followed closer.
    static constexpr float normalDistance(int bus) { return bus == 0 ? 7.5f : 10.0f; }
    // Per bus model: scales the distance and height the game sets, so each body fills the view
    // alike whatever its size. `framed` is the followed model's index; out of range scales by 1.
    struct Framing {
        float distance = 1.0f, height = 1.0f;
    };
    std::vector<Framing> framings;
    int framed = 0;
    float lookHeight = 1.2f;  // the point looked at, above the target's origin

    // Degrees about the up axis (atan2 of the forward's x and z): the target's yaw plus the
    // trims (1.3 less for bus 0 in a level).
    float wantedHeading() const;
    float heading() const { return heading_; }

    // Puts the camera at its rest position behind the target at once (and ends a crash view).
    void snap();
    void lateUpdate() override;

    // A crash: swing round so the player sees the bus and what struck it, a little higher: for a
    // vehicle (`beside`) off to the side of the two (the clearer side), else from beyond what was
    // struck; held until the next snap or `endStrikeView`.
    void showStrike(const glm::vec3& struckAt, bool beside);
    void endStrikeView() { striking_ = false; }
    bool showingStrike() const { return striking_; }
    // A short jolt of the view, `metres` at its start, gone within kShakeSeconds.
    void shake(float metres);
    static constexpr float kShakeSeconds = 0.45f;
    // How far in the view is pulled now to keep scenery out of the line to the bus (1: not at all).
    float pull() const { return pull_; }
    // The point the view looks at: the line from the lens to it must stay clear.
    glm::vec3 lookPoint() const;

private:
    Framing framing() const;
    float wantedHeadingNow() const;
    float strikeHeading(float side) const;
    float strikeDistance(float usual) const;
    // Where the lens may stand on the way from `look` to `want`, given the scenery.
    glm::vec3 clearSpot(const glm::vec3& look, const glm::vec3& want, float dt);
    glm::vec3 shakeOffset(float dt);
    CameraClearance clearance_;
    float pull_ = 1.0f;
    bool striking_ = false;
    glm::vec3 struckAt_{0.0f};
    float strikeSide_ = 0.0f;  // +1 or -1 of the bus-to-striker line; 0 keeps the usual heading
    bool strikeBeside_ = true;
    float shakeLeft_ = 0.0f, shakeSize_ = 0.0f;
    float heading_ = 0.0f;
    float distanceNow_ = 0.0f;
    float heightNow_ = 0.0f;
    bool placed_ = false;
};

}  // namespace game

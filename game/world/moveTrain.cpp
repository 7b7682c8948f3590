/*
 * The player's body entering the trigger shows the train and raises moveTrainBool; update() then
 * steps it towards cube until it is near enough to hide. The run holds still while
 * movingCars::moveCarBool is set.
 */
#include "game/world/moveTrain.h"

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"
#include "game/world/movingCars.h"

namespace game {

namespace {
constexpr float kTrainSpeed = 3.0f;  // units per second
constexpr float kArriveDistance = 2.0f;
}  // namespace

void moveTrain::start() { moveTrainBool = false; }

void moveTrain::onTriggerEnter(engine::Collider& other) {
    if (!bodyHasTag(other, tags::Player)) return;
    // The run is never reset: a later entry shows the train where it stopped.
    show(train);
    moveTrainBool = true;
    // Entering again during a run costs it at most one frame's step.
    enteredFrame_ = time().frameCount;
}

void moveTrain::update() {
    if (!moveTrainBool || movingCars::moveCarBool) return;
    if (time().frameCount == enteredFrame_) return;
    moveTrainMethod();
}

void moveTrain::moveTrainMethod() {
    if (!train || !cube) return;
    auto& t = train->transform;
    const glm::vec3 goal = cube->transform.position();
    t.setPosition(engine::moveTowards(t.position(), goal, kTrainSpeed * time().dt()));
    // The run ends short of cube: from 11 units away the train covers about 9, some 3 s.
    if (glm::distance(t.position(), goal) < kArriveDistance) {
        hide(train);
        moveTrainBool = false;
    }
}

}  // namespace game

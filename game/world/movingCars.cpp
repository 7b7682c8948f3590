#include "game/world/movingCars.h"

#include "game/world/stopPerson.h"

namespace game {

namespace {
constexpr float kReachDistance = 1.5f;
}

void movingCars::start() {
    publish(instance, this);
    moveCarBool = false;
    indexCube = 0;
    isBack = false;
}

void movingCars::onDestroy() { withdraw(instance, this); }

void movingCars::update() {
    if (moveCarBool) {
        if (car)
            if (auto* rb = car->getComponent<engine::Rigidbody>()) rb->setKinematic(true);
        stopPerson::isStop = true;
        return;
    }
    // Traffic moves again (a respawn): so do the figures' limbs.
    stopPerson::isStop = false;
    moveCar();
}

void movingCars::moveCar() {
    GameObject* target = at(cubes, indexCube);
    if (!car || !target) return;
    if (auto* anim = car->getComponent<engine::Animator>()) anim->enabled = true;
    auto& t = car->transform;
    const glm::vec3 goal = target->transform.position();
    t.lookAt(goal);
    t.setPosition(engine::moveTowards(t.position(), goal, speed * time().dt()));
    if (glm::distance(t.position(), goal) < kReachDistance) advance();
}

// Index n is only ever passed through: reaching the last waypoint turns straight back to n-2
// over two frames, so the path runs 0, 1, …, n-1, …, 1, 0, 1, … and never indexes past the end.
void movingCars::advance() {
    const int n = static_cast<int>(cubes.size());
    if (!isBack) {
        if (indexCube < n) ++indexCube;
        if (indexCube != n) return;
        isBack = true;
    }
    --indexCube;
    if (indexCube <= 0) {
        indexCube = 0;
        isBack = false;
    }
}

}  // namespace game

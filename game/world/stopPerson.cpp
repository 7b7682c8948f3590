#include "game/world/stopPerson.h"

namespace game {

void stopPerson::start() { isStop = false; }

void stopPerson::update() {
    if (isStop) stop();
}

// Disabling the animator holds the figure in its current pose.
void stopPerson::stop() {
    if (!person) return;
    if (auto* anim = person->getComponent<engine::Animator>()) anim->enabled = false;
}

}  // namespace game

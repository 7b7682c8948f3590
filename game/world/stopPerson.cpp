#include "game/world/stopPerson.h"

namespace game {

void stopPerson::start() { isStop = false; }

void stopPerson::update() {
    if (isStop) {
        stop();
        stopped_ = true;
    } else if (stopped_) {
        // Traffic runs again: the figure takes up its walk where it stood.
        stopped_ = false;
        if (auto* anim = person ? person->getComponent<engine::Animator>() : nullptr) anim->enabled = true;
    }
}

// Disabling the animator holds the figure in its current pose.
void stopPerson::stop() {
    if (!person) return;
    if (auto* anim = person->getComponent<engine::Animator>()) anim->enabled = false;
}

}  // namespace game

#include "game/world/FR.h"

namespace game {

void FR::start() {
    show(forward);
    hide(reverse);
    forwardSelected = true;
}

void FR::forwardMove() {
    show(forward);
    hide(reverse);
    hide(forwardBlack);
    show(forwardRed);
    show(reverseBlack);
    hide(reverseRed);
    forwardSelected = true;
}

void FR::reverseMove() {
    hide(forward);
    show(reverse);
    hide(reverseBlack);
    show(reverseRed);
    show(forwardBlack);
    hide(forwardRed);
    forwardSelected = false;
}

}  // namespace game

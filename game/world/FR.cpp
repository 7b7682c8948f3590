#include "game/world/FR.h"

namespace game {

void FR::start() {
    show(forward);
    hide(reverse);
    forwardSelected = true;
}

void FR::forwardMove() { select(true); }

void FR::reverseMove() { select(false); }

// The chosen direction's control and red look shown, the other's black look shown.
void FR::select(bool forwardOn) {
    setShown(forward, forwardOn);
    setShown(reverse, !forwardOn);
    setShown(forwardBlack, !forwardOn);
    setShown(forwardRed, forwardOn);
    setShown(reverseBlack, forwardOn);
    setShown(reverseRed, !forwardOn);
    forwardSelected = forwardOn;
}

}  // namespace game

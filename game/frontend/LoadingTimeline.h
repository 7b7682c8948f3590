// The loading panels' little story, the menu's and the level selection's alike: the waiting
// passenger boards, the bus pulls away leaving the one it dropped, the panel is done.
#pragma once
#include "game/shared/Common.h"

namespace game {

// A mark on game time counts as reached within the clock's rounding.
inline bool reached(double timer, double mark) { return timer + engine::Time::kEpsilon >= mark; }

struct LoadingTimeline {
    double passengerGone, passengerDropped, done;  // seconds since the panel showed

    // Puts the pictures where `timer` has brought them; true once the panel is done.
    bool play(double timer, GameObject* passenger, GameObject* passengerDrop, GameObject* bus) const {
        if (reached(timer, passengerGone)) hide(passenger);
        if (reached(timer, passengerDropped)) {
            show(passengerDrop);
            hide(bus);
        }
        return reached(timer, done);
    }
};

}  // namespace game

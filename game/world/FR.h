// The two-way driving-direction selector (forward, reverse).
#pragma once
#include "game/shared/Common.h"

namespace game {

class FR : public Component, public flags::FR {
public:
    // The direction the player has selected, read by the vehicle controller every physics step:
    // true drives forward, false reverse. Forward at process start and whenever a selector
    // becomes live; only forwardMove/reverseMove change it.
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { forwardSelected = true; }

    GameObject* forward = nullptr;  // shown while forward is selected
    GameObject* reverse = nullptr;  // shown while reverse is selected
    GameObject* forwardRed = nullptr;
    GameObject* forwardBlack = nullptr;
    GameObject* reverseBlack = nullptr;
    GameObject* reverseRed = nullptr;
    GameObject* bus = nullptr;  // the bus it belongs to; the selection itself is process-wide

    void start() override;
    void update() override;

    void forwardMove();
    void reverseMove();
    void gasPressed() {}

private:
    void select(bool forwardOn);
    void showDirection(bool forwardOn);
    bool shownForward_ = true;
};

}  // namespace game

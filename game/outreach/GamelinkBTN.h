// A banner of four cross-promotion buttons that shows one at a time, turning every 1.5 s of game time.
// Left untouched for kRestAfter seconds it rests on the one shown, so an idle menu draws nothing;
// the next input sets it turning again.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GamelinkBTN : public Component {
public:
    GameObject* btn1 = nullptr;
    GameObject* btn2 = nullptr;
    GameObject* btn3 = nullptr;
    GameObject* btn4 = nullptr;

    static constexpr double kStepSeconds = 1.5;
    static constexpr double kRestAfter = 8.0;

    void start() override;
    void update() override;

    // Banner steps; each shows its button and schedules the next.
    void first();
    void secnd();
    void third();
    void forth();

    void promoOne();
    void promoTwo();
    void promoThree();
    void promoFour();

private:
    void showOnly(int index);
    // Game time of the last input seen while the banner showed; time under the menu's loading
    // panel counts as untouched.
    double lastInput_ = 0.0;
};

}  // namespace game

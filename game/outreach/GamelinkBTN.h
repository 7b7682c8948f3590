// A banner of four cross-promotion buttons that shows one at a time, turning every 1.5 s of game time.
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

    void start() override;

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
    void showOnly(int index, void (GamelinkBTN::*next)());
};

}  // namespace game

// A boarding passenger: walks from the kerb to the bus door and vanishes into the bus.
#pragma once
#include "game/passengers/Walker.h"

namespace game {

class movePerson : public Walker, public flags::movePerson {
public:
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { isMove = false; }
    bool isPick = false;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void movePick();
    void rotcam();
};

}  // namespace game

// Freezes a figure's animation while traffic is frozen.
#pragma once
#include "game/shared/Common.h"

namespace game {

class stopPerson : public Component {
public:
    GameObject* person = nullptr;  // the figure; has an animator
    // Raised by the patrollers while traffic is frozen and never lowered by a respawn, so a
    // figure stopped by a crash stays still for the rest of the level.
    inline static bool isStop = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { isStop = false; }

    void start() override;
    void update() override;
    void stop();
};

}  // namespace game

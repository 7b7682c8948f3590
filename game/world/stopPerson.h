// Freezes a figure's animation while traffic is frozen.
#pragma once
#include "game/shared/Common.h"

namespace game {

class stopPerson : public Component {
public:
    GameObject* person = nullptr;  // the figure; has an animator
    // Raised by the patrollers while traffic is frozen, lowered by them once it moves again.
    inline static bool isStop = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { isStop = false; }

    void start() override;
    void update() override;
    void stop();

private:
    bool stopped_ = false;  // this figure was held by a freeze
};

}  // namespace game

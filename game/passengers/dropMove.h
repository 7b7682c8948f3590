// An alighting passenger: shown at the bus door, walks to the kerb; at the final station, wins.
#pragma once
#include "game/passengers/Walker.h"

namespace game {

class dropMove : public Walker, public flags::dropMove {
public:
    inline static dropMove* instance = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        isBack = false;
    }

    GameObject* cubeDrop = nullptr;
    bool isComplete = false;
    bool isExit = false;
    bool changePos = false;

    // The walk counts as arrived this close to its destination.
    static constexpr float kArriveUnits = 10.0f;

    void start() override;
    void update() override;
    void onDestroy() override;

    void moveDrop();
    void rotcam();

private:
    bool handBackPending_ = false;
};

}  // namespace game

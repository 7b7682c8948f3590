// Names a bus's open-door and closed-door objects for whoever looks up the instance; data only.
#pragma once
#include "game/shared/Common.h"

namespace game {

class activatorDeactivator : public Component {
public:
    inline static activatorDeactivator* instance = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { instance = nullptr; }
    GameObject* activeDoor = nullptr;
    GameObject* closeDoor = nullptr;
    void awake() override { publish(instance, this); }
    void onDestroy() override { withdraw(instance, this); }
};

}  // namespace game

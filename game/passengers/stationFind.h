// A station: performs the stop once both contact markers have been touched.
#pragma once
#include "game/shared/Common.h"

namespace game {

class stationFind : public Component {
public:
    GameObject* bus = nullptr;
    GameObject* direction = nullptr;
    GameObject* doorBtn = nullptr;
    inline static bool isFront = false;
    inline static bool isBack = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        isFront = false;
        isBack = false;
    }
    bool pick = false;
    bool drop = false;
    int stationIndex = 0;
    int busIndex = 0;
    GameObject* Ring = nullptr;

    void start() override;
    void update() override;
};

}  // namespace game

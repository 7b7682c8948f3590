// The route's stage counter; shows the current stage only.
#pragma once
#include "game/shared/Common.h"

namespace game {

class activeArrow : public Component {
public:
    std::vector<GameObject*> cubes;  // one object per route stage, in route order
    inline static int cubeIndex = 0;
    inline static bool cubeChanged = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        cubeIndex = 0;
        cubeChanged = false;
    }

    void start() override;
    void update() override;
};

}  // namespace game

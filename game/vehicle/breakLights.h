// The brake-light halos, switched by the vehicle controller while the handbrake is applied.
#pragma once
#include "game/shared/Common.h"

namespace game {

class breakLights : public Component {
public:
    inline static breakLights* instance = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { instance = nullptr; }
    std::vector<GameObject*> halolights;

    // Publishes itself and puts every halo out.
    void start() override;
    void onDestroy() override;
};

}  // namespace game

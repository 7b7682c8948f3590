// A passenger of a combined stop: one component boards (pickP), another alights (dropP).
#pragma once
#include "game/passengers/Walker.h"

namespace game {

class pickDrop : public Walker {
public:
    inline static bool isPickDrop = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { isPickDrop = false; }

    GameObject* cubeDrop = nullptr;
    bool pickP = false;
    bool dropP = false;
    bool changePos = false;

    // The alighting passenger vanishes this close to its destination.
    static constexpr float kArriveUnits = 3.0f;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void pickMethod();
    void dropMethod();
    void rotcam();
};

}  // namespace game

// A patroller along a waypoint path; owns the traffic freeze flag.
#pragma once
#include "game/shared/Common.h"

namespace game {

class movingCars : public Component {
public:
    // The patroller that most recently became live; a respawn steps it once by hand.
    inline static movingCars* instance = nullptr;
    GameObject* car = nullptr;       // the vehicle or figure; has an animator and a body
    std::vector<GameObject*> cubes;  // waypoints, in path order
    float speed = 0.0f;              // units per second
    // Raised: scripted traffic is frozen. Lowered when a patroller goes live and after a respawn.
    inline static bool moveCarBool = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        moveCarBool = false;
    }
    int indexCube = 0;    // the waypoint being approached
    bool isBack = false;  // heading back toward waypoint 0

    void start() override;
    void onDestroy() override;
    void update() override;
    // One patrol step; does nothing on an empty path.
    void moveCar();

private:
    void advance();
};

}  // namespace game

// The camera button's three views of the bus.
#pragma once
#include "game/shared/Common.h"

namespace game {

class ChaseCamera;

class CameraControl : public Component {
public:
    // Raised by a walker's view hand-back: the next frame returns to view 0.
    inline static bool cameraChanged = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { cameraChanged = false; }

    GameObject* rccCam = nullptr;  // the chase camera, found by tag when the component first goes live
    int camIndex = 0;              // 0 chase, 1 chase pulled in, 2 side camera
    GameObject* dashboard1 = nullptr;
    GameObject* dashboard2 = nullptr;
    std::vector<GameObject*> sideCam;   // one per bus model
    std::vector<GameObject*> frontCam;  // one per bus model
    std::vector<GameObject*> subCam;    // one per bus model
    int busIndex = 0;

    void start() override;
    void update() override;

    void nextCam();
    void changeCam();

private:
    static bool walkUnderway();
    ChaseCamera* chase() const;
    void setFollow(float distance, float height) const;
};

}  // namespace game

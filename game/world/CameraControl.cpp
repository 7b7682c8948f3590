#include "game/world/CameraControl.h"

#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/platform/ChaseCamera.h"

namespace game {

void CameraControl::start() {
    camIndex = 0;
    cameraChanged = false;
    busIndex = keys::busIndex(prefs());
    rccCam = scene().findWithTag("MainCamera");
    // The view is not applied here: the level start places the chase camera itself.
}

// A combined stop's walk is not one of these: it leaves the views alone.
bool CameraControl::walkUnderway() { return movePerson::isMove || dropMove::isBack; }

void CameraControl::update() {
    if (walkUnderway()) {
        hideAll(sideCam);
        hideAll(frontCam);
        hideAll(subCam);
        hide(dashboard1);
        hide(dashboard2);
    }
    if (cameraChanged) {
        camIndex = 0;
        changeCam();
    }
}

void CameraControl::nextCam() {
    if (walkUnderway()) return;
    camIndex = camIndex >= 2 ? 0 : camIndex + 1;
    changeCam();
}

ChaseCamera* CameraControl::chase() const { return rccCam ? rccCam->getComponent<ChaseCamera>() : nullptr; }

void CameraControl::setFollow(float distance, float height) const {
    if (ChaseCamera* c = chase()) {
        c->distance = distance;
        c->height = height;
    }
}

void CameraControl::changeCam() {
    cameraChanged = false;
    const int b = busIndex;
    const float normalDistance = b == 0 ? 7.5f : 10.0f;
    switch (camIndex) {
        case 0:
            show(rccCam);
            setFollow(normalDistance, 4.0f);
            hide(at(subCam, b));
            hide(at(frontCam, b));
            hide(at(sideCam, b));
            break;
        case 1:
            show(rccCam);
            // Pulled in closer, tuned to each body's length and roof height.
            if (b == 0 || b == 3) setFollow(6.0f, 5.0f);
            else if (b == 1) setFollow(7.0f, 5.0f);
            else if (b == 2) setFollow(9.0f, 7.0f);
            hide(at(frontCam, b));
            hide(at(sideCam, b));
            hide(at(subCam, b));
            break;
        case 2:
            hide(rccCam);
            // Set while hidden so the chase view comes back at its normal distance.
            setFollow(normalDistance, 4.0f);
            hide(at(frontCam, b));
            show(at(sideCam, b));
            hide(at(subCam, b));
            break;
        default:
            break;
    }
}

}  // namespace game

#include "game/world/CameraControl.h"

#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"

namespace game {

void CameraControl::start() {
    camIndex = 0;
    cameraChanged = false;
    busIndex = keys::busIndex(prefs());
    rccCam = scene().findWithTag(tags::MainCamera);
    // The view is not applied here: the level start places the chase camera itself.
}

// A combined stop's walk is not one of these: it leaves the views alone.
bool CameraControl::walkUnderway() { return flags::movePerson::isMove || flags::dropMove::isBack; }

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
    if (camIndex < 0 || camIndex > 2) return;
    const int b = busIndex;
    const bool sideView = camIndex == 2;
    setShown(rccCam, !sideView);
    if (camIndex == 1) {
        // Pulled in closer, tuned to each body's length and roof height.
        if (b == 0 || b == 3) setFollow(6.0f, 5.0f);
        else if (b == 1) setFollow(7.0f, 5.0f);
        else if (b == 2) setFollow(9.0f, 7.0f);
    } else {
        // In the side view this lands while the chase camera is hidden, ready for its return.
        setFollow(ChaseCamera::normalDistance(b), 4.0f);
    }
    hide(at(frontCam, b));
    hide(at(subCam, b));
    setShown(at(sideCam, b), sideView);
}

}  // namespace game

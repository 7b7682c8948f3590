/*
 * Steps a passenger along its walk and swaps the chase and door cameras around it. The derived
 * walkers call walkStep() each frame while their static flag is up, and handBack() restores the
 * view later. Those flags are shared by all instances of a type, so endWalks() can stop every walk
 * at once.
 */
#include "game/passengers/Walker.h"

#include "game/passengers/DoorView.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/world/CameraControl.h"

namespace game {

void Walker::walkStep(GameObject* target, bool doorView, bool* changePos) {
    if (doorView) {
        hide(rccCam);
        GameObject* cam = at(busCam, busIndex);
        // Chosen once, as the view cuts to it: a camera that hops mid-walk is worse than none.
        if (cam && !cam->activeSelf())
            if (auto* view = cam->getComponent<DoorView>()) {
                GameObject* door = doorPoint();
                // A boarding passenger is framed where it stands; an alighting one starts at the
                // door, so its destination is framed instead.
                bool boarding = !target || target == door;
                view->aim(boarding && person ? person->transform.position() : target->transform.position());
            }
        // Shown only after aiming, because an active camera is what stops later steps from aiming
        // again.
        show(cam);
    }
    if (!person) return;
    if (changePos) {
        // The flag rises only once a door point is found, so without one the placement is tried
        // again next step.
        if (!*changePos)
            if (GameObject* door = doorPoint()) {
                person->transform.setPosition(door->transform.position());
                *changePos = true;
            }
        show(person);
    }
    if (auto* anim = person->getComponent<engine::Animator>()) anim->play(walkClip);
    if (!target) return;
    glm::vec3 from = person->transform.position();
    glm::vec3 to = target->transform.position();
    // Faced on the level, so a door point higher than the kerb never tips the figure over.
    person->transform.lookAt({to.x, from.y, to.z});
    // Scaled by frame time: 5 units per second over 0.02 s is a step of 0.1 units.
    person->transform.setPosition(engine::moveTowards(from, to, speed * time().dt()));
}

bool Walker::within(const GameObject* target, float units) const {
    if (!person || !target) return false;
    return glm::distance(person->transform.position(), target->transform.position()) <= units;
}

void Walker::handBack(bool showChase) {
    if (showChase) show(rccCam);
    if (rccCam)
        if (auto* cam = rccCam->getComponent<ChaseCamera>()) {
            cam->distance = ChaseCamera::normalDistance(busIndex);
            cam->height = 4.0f;
        }
    CameraControl::cameraChanged = true;
    hide(at(busCam, busIndex));
}

void Walker::endWalks(engine::Scene& scene) {
    // With no walk under way the view is left alone, since a hand-back would reset the camera.
    if (!movePerson::isMove && !dropMove::isBack && !pickDrop::isPickDrop) return;
    movePerson::isMove = false;
    dropMove::isBack = false;
    pickDrop::isPickDrop = false;
    const auto& walkers = scene.all<Walker>();
    if (walkers.empty()) return;
    Walker& w = *walkers.front();
    // Must precede the hand-back, which picks the door camera and follow distance by this index.
    w.readBusIndex();
    w.handBack(true);
}

bool Walker::boardOrFail(bool walking, bool showChase) {
    if (!walking) {
        flags::GameStart::failBool = true;
        return false;
    }
    if (showChase) show(rccCam);
    hide(&gameObject());
    bus = scene().findWithTag(tags::Player);
    return true;
}

}  // namespace game

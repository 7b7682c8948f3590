/*
 * Keeps two lines of driving help matched to the controls in use. Every update asks which controls
 * are in hand and takes that row of a fixed table, so plugging in a pad changes the words on the
 * next update.
 */
#include "content/ui/DriveHelp.h"

#include "engine/input/Input.h"
#include "engine/ui/Translate.h"

namespace content::ui {

Controls controlsInHand(const engine::Input& in) {
    if (in.padConnected) return Controls::Pad;
    return in.touchScreen ? Controls::Touch : Controls::Keys;
}

void DriveHelp::update() {
    struct Words {
        const char *steering, *extras;
    };
    // Indexed by Controls, so the rows must stay in its order: Keys, Pad, Touch.
    static constexpr Words kWords[] = {
        {engine::N_("Arrows or WASD drive the bus."), engine::N_("Space: handbrake   C: camera   Esc: back")},
        {engine::N_("Left stick steers; the triggers are gas and brake."),
         engine::N_("X: handbrake   Y: camera   B: back")},
        {engine::N_("Steer on the left; GAS and BRAKE are on the right."),
         engine::N_("P: handbrake   Camera and pause: at the top")}};
    const Words& w = kWords[static_cast<int>(controlsInHand(input()))];
    if (steering && steering->text != w.steering) steering->text = w.steering;
    if (extras && extras->text != w.extras) extras->text = w.extras;
}

}  // namespace content::ui

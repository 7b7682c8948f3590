#include "game/world/BusControl.h"

namespace game {

namespace {
constexpr double kBlinkHalfPeriod = 0.2;  // lit this long, then dark this long
}

void BusControl::start() {
    rightBool = false;
    leftBool = false;
    busIndex = keys::busIndex(prefs());
}

void BusControl::update() {
    // Held or finished levels hide the buttons; the keys must not reach past them.
    if (engine().time().timeScale == 0.0) return;
    if (input().keyDown(engine::Key::Q)) leftKey();
    if (input().keyDown(engine::Key::E)) rightKey();
}

void BusControl::leftKey() {
    if (leftBool) return leftLightOff();
    if (rightBool) rightLightOff();
    leftLightOn();
}

void BusControl::rightKey() {
    if (rightBool) return rightLightOff();
    if (leftBool) leftLightOff();
    rightLightOn();
}

// The two sides mirror each other; only the one that is switched on blinks, and its on-button
// hides the other side's so one indicator is switched off before the other goes on.
void BusControl::switchOn(bool& mine, bool& other, GameObject* myOn, GameObject* myOff, GameObject* otherOn) {
    other = false;
    mine = true;
    hide(myOn);
    show(myOff);
    hide(otherOn);
}

void BusControl::switchOff(bool& mine, GameObject* myOn, GameObject* myOff, GameObject* otherOn, GameObject* lamp) {
    mine = false;
    show(myOn);
    hide(myOff);
    show(otherOn);
    hide(lamp);
}

void BusControl::leftLightOn() {
    switchOn(leftBool, rightBool, leftLightOnBtn, LeftLightOffBtn, RightLightOnBtn);
    leftCall();
}

void BusControl::leftLightOff() {
    switchOff(leftBool, leftLightOnBtn, LeftLightOffBtn, RightLightOnBtn, at(leftLight, busIndex));
}

void BusControl::rightLightOn() {
    switchOn(rightBool, leftBool, RightLightOnBtn, RightLightOffBtn, leftLightOnBtn);
    rightCall();
}

void BusControl::rightLightOff() {
    switchOff(rightBool, RightLightOnBtn, RightLightOffBtn, leftLightOnBtn, at(rightLight, busIndex));
}

void BusControl::leftCall() {
    if (!leftBool) return;
    show(at(leftLight, busIndex));
    invoke(&BusControl::leftCallSub, kBlinkHalfPeriod);
}

// Unconditional: the flag is looked at only when the lamp would light again.
void BusControl::leftCallSub() {
    hide(at(leftLight, busIndex));
    invoke(&BusControl::leftCall, kBlinkHalfPeriod);
}

void BusControl::rightCall() {
    if (!rightBool) return;
    show(at(rightLight, busIndex));
    invoke(&BusControl::rightCallSub, kBlinkHalfPeriod);
}

void BusControl::rightCallSub() {
    hide(at(rightLight, busIndex));
    invoke(&BusControl::rightCall, kBlinkHalfPeriod);
}

}  // namespace game

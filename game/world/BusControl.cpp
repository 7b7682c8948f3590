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

void BusControl::leftLightOn() {
    rightBool = false;
    leftBool = true;
    hide(leftLightOnBtn);
    show(LeftLightOffBtn);
    hide(RightLightOnBtn);
    leftCall();
}

void BusControl::leftLightOff() {
    leftBool = false;
    show(leftLightOnBtn);
    hide(LeftLightOffBtn);
    show(RightLightOnBtn);
    hide(at(leftLight, busIndex));
}

void BusControl::rightLightOn() {
    rightBool = true;
    leftBool = false;
    hide(RightLightOnBtn);
    show(RightLightOffBtn);
    hide(leftLightOnBtn);
    rightCall();
}

void BusControl::rightLightOff() {
    rightBool = false;
    show(RightLightOnBtn);
    hide(RightLightOffBtn);
    show(leftLightOnBtn);
    hide(at(rightLight, busIndex));
}

void BusControl::leftCall() {
    if (!leftBool) return;
    show(at(leftLight, busIndex));
    invoke(&BusControl::leftCallSub, kBlinkHalfPeriod);
}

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

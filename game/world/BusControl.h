// The left and right indicators: on/off buttons and the lamp's blink chain.
#pragma once
#include "game/shared/Common.h"

namespace game {

class BusControl : public Component {
public:
    std::vector<GameObject*> leftLight;   // one lamp per bus model
    std::vector<GameObject*> rightLight;  // one lamp per bus model
    GameObject* leftLightOnBtn = nullptr;
    GameObject* LeftLightOffBtn = nullptr;
    GameObject* RightLightOnBtn = nullptr;
    GameObject* RightLightOffBtn = nullptr;
    bool rightBool = false;
    bool leftBool = false;
    int busIndex = 0;

    void start() override;
    // Q and E (the pad's shoulders) work the left and right indicators as the on-screen buttons
    // do: a press switches that side on, the other side off first, and a second press off.
    void update() override;
    void leftKey();
    void rightKey();

    void leftLightOn();
    void leftLightOff();
    void rightLightOn();
    void rightLightOff();

    // The blink chain: each step schedules the next. Every switch-on starts a chain of its own,
    // so off-on before the pending step has run leaves two chains toggling the same lamp; a
    // chain ends only at a leftCall/rightCall that finds its flag lowered.
    void leftCall();
    void leftCallSub();
    void rightCall();
    void rightCallSub();

private:
    static void switchOn(bool& mine, bool& other, GameObject* myOn, GameObject* myOff, GameObject* otherOn);
    static void switchOff(bool& mine, GameObject* myOn, GameObject* myOff, GameObject* otherOn, GameObject* lamp);
};

}  // namespace game

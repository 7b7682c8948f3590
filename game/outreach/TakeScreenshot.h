// Saves a full-screen capture under the next free numbered name whenever F9 is pressed.
#pragma once
#include <string>

#include "game/shared/Common.h"

namespace game {

class TakeScreenshot : public Component {
public:
    // Number used in the last file name; the first press tries screenshot1.png.
    int screenshotCount = 0;

    void update() override;

private:
    Routine saveAtEndOfFrame(std::string name);
};

}  // namespace game

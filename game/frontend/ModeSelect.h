// Puts the stored weather ("Mode" 4 rain, 5 snow) on a level scene; level 1 waits behind its instructions.
#pragma once
#include "game/shared/Common.h"

namespace game {

class ModeSelect : public Component {
public:
    // Scene values
    GameObject* rainLevels = nullptr;
    GameObject* snowLevels = nullptr;
    GameObject* rain = nullptr;
    GameObject* snow = nullptr;
    GameObject* instructionPanel = nullptr;
    GameObject* level1Rain = nullptr;
    GameObject* level1Snow = nullptr;

    void start() override;
    void update() override;
    void closeInstruction();

private:
    void dress(bool snowy);
    bool holding_ = false;  // level 1's instructions are up
};

}  // namespace game

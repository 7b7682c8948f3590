// A warning volume: its panel and marker show while the bus is inside.
#pragma once
#include "game/shared/Common.h"

namespace game {

class WarningScript : public Component {
public:
    inline static WarningScript* instance = nullptr;
    GameObject* warningPannel = nullptr;
};

}  // namespace game

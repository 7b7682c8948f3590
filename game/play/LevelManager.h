// The level's panels and the flow out of a level.
#pragma once
#include "game/shared/Common.h"

namespace game {

class LevelManager : public Component {
public:
    inline static LevelManager* instance = nullptr;
    inline static bool isComplete = false;
    inline static bool isFail = false;
    inline static bool winBool = false;
    inline static bool rewarded = false;
    inline static bool adbool = false;
    inline static bool nextPress = false;

    void OnVideoCompleted();
    void OnRespawnComp();
};

}  // namespace game

// Registry of the menu's three panel groups.
#pragma once
#include "game/shared/Common.h"

namespace game {

class ScriptManager : public Component {
public:
    inline static ScriptManager* instance = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { instance = nullptr; }
    std::vector<GameObject*> Mainmenu;
    std::vector<GameObject*> CarSelection;
    std::vector<GameObject*> LevelSelection;
    void awake() override { publish(instance, this); }
    void onDestroy() override { withdraw(instance, this); }
};

}  // namespace game

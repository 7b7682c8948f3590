// The level scene's loader: outfits the bus and shows the chosen level's set-up.
#pragma once
#include "game/frontend/Outfit.h"
#include "game/shared/Common.h"

namespace game {

class LoadLevel : public Component, public flags::LoadLevel {
public:
    // Scene values: the scene's set-ups 1 … 10 (game::levels::setupFor).
    GameObject *level1 = nullptr, *level2 = nullptr, *level3 = nullptr, *level4 = nullptr, *level5 = nullptr,
               *level6 = nullptr, *level7 = nullptr, *level8 = nullptr, *level9 = nullptr, *level10 = nullptr;
    GameObject* instructionPanel = nullptr;
    GameObject* tutorialpanel = nullptr;
    std::vector<GameObject*> buses;  // bodies, by bus index
    std::vector<GameObject*> bus1doors, bus2doors, bus3doors, bus4doors;
    MaterialList bus1Mat, bus2Mat, bus3Mat, bus4Mat;  // paints 1, 2, 3
    MaterialList tyreMat;                             // tyre sets 1, 2, 3, shared by all buses
    std::vector<GameObject*> bus1Tyres, bus2Tyres, bus3Tyres, bus4Tyres;
    int busIndex = 0;
    GameObject* loadingPannel = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { isGuiwheelShow = false; }
    GameObject* controlText = nullptr;

    static constexpr double kLoadingSeconds = 4.0;
    static constexpr double kTutorialSeconds = 8.0;

    void start() override;
    void busSetting();
    void tyreSetting();
    void loadLevel();
    void loadGame();
    Routine deactivePannel();
    void btntutorail();
    void closeInstruction();

private:
    GameObject* setup(int k) const;
};

}  // namespace game

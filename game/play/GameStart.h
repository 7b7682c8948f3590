// The controller of one level: countdown, time-up, fail and win sequences, coins and completion.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GameStart : public Component, public flags::GameStart {
public:
    inline static GameStart* instance = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        outcome = Outcome::None;
        failBool = false;
        winBool = false;
        timerPaused = false;
        mintStatic.clear();
        secStatic.clear();
        perLevelscore = 0;
    }

    // Scene values
    float levelTime = 75.0f;
    int levelScore = 100;
    int level = 1;
    GameObject* clock = nullptr;  // carries a TweenPlayer
    GameObject* timeUpImg = nullptr;
    GameObject* winImg = nullptr;
    GameObject* failImg = nullptr;
    GameObject* failImg1 = nullptr;
    engine::UIText* timerTxt = nullptr;
    std::vector<GameObject*> buses;
    std::vector<GameObject*> particles;
    GameObject* startCube = nullptr;

    // Runtime state
    float timer = 0.0f;
    std::string minutes;
    std::string seconds;
    int once = 0;
    int tempScore = 0;
    int busIndex = 0;
    GameObject* rccCam = nullptr;
    int failOnce = 0;

    void start() override;
    void onDestroy() override;
    void update() override;

    void carPosition();
    void stopCar();
    void fail();
    void win();

    // "00" pattern: at least two digits, sign in front ("07", "-01").
    static std::string twoDigits(int v);
    // Plain decimal text of a float, as short as it can be ("75", "62.5").
    static std::string plainNumber(float v);

private:
    void freezeAndFail();
};

}  // namespace game

// The level's panels and the flow out of a level: complete, fail and pause panels, the
// double-coins offer, the rating prompt, sound and control buttons, and the respawn handlers.
#pragma once
#include <string>
#include <vector>

#include "game/outreach/Ads_Manager.h"
#include "game/shared/Common.h"

namespace game {

class LevelManager : public Component, public flags::LevelManager, public RewardedVideoPayee {
public:
    inline static LevelManager* instance = nullptr;

    // Scene values
    GameObject* completePanel = nullptr;
    GameObject* failpanel = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* soundOnBtn = nullptr;   // shown while the sound is off
    GameObject* soundOffBtn = nullptr;  // shown while the sound is on
    GameObject* wheel = nullptr;
    GameObject* btn = nullptr;
    GameObject* tilt = nullptr;
    GameObject* adImg = nullptr;

    engine::UIText* failscores = nullptr;
    engine::UIText* winScores = nullptr;
    engine::UIText* timerTxt = nullptr;
    bool isPaused = false;

    inline static bool rewarded = false;  // the double-coins video has paid out in this level
    inline static bool adbool = false;    // the one advert per level of complete or fail is still due

    // [0] the offer panel, [1] its countdown ring (radial-fill image), [2] shown past 0.4
    std::vector<GameObject*> DoubleCoinsPannel;
    // [0] the rating prompt, [1] the reply to 1 to 3 stars, [2] the reply to 4 or 5 stars
    std::vector<GameObject*> rateOptions;
    std::vector<GameObject*> filledStars;

    inline static bool nextPress = false;  // left with next-level: the menu opens on the level selection
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        isComplete = false;
        isFail = false;
        winBool = false;
        rewarded = false;
        adbool = false;
        nextPress = false;
    }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void complete();
    void fail();
    void pause();
    void resume();
    void showDoubleCoins();
    void rePlay();
    void nextLevel();
    void mainMenu();
    void soundOn();
    void soundOff();
    void tiltSelect();
    void wheelSelect();
    void btnSelect();
    void DoubleUpCoins();
    void closeAdImg();
    void OnVideoCompleted() override;
    void AllPannelBtns(const std::string& btnpress);
    void Respawn();
    void OnRespawnComp() override;
    void activeCollider();
    void Nothanks();

private:
    Routine ringRoutine();
    void controlMode(int tiltKey, int btnKey, int wheelKey, GameObject* hideA, GameObject* hideB, GameObject* next);
};

}  // namespace game

// The main-menu panel group: loading phase, coins, settings, quit and rate-us dialogs.
#pragma once
#include "game/shared/Common.h"

namespace game {

class MainMenu : public Component, public flags::MainMenu {
public:
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        loadingMain = false;
        backMain = false;
    }

    // Scene values
    GameObject* settingPanel = nullptr;
    GameObject* quitPanel = nullptr;
    GameObject* loadingPanel = nullptr;
    GameObject* mainmenu = nullptr;
    // Control-mode buttons: each carries a TweenPlayer (the highlight) and a UIImage.
    GameObject* tiltBtn = nullptr;
    GameObject* wheelbtn = nullptr;
    GameObject* btnBtn = nullptr;
    GameObject* passenger = nullptr;
    GameObject* passengerDrop = nullptr;
    GameObject* bus = nullptr;
    // Sound buttons: their objects carry the highlight TweenPlayer.
    engine::UIImage* soundBtn = nullptr;
    engine::UIImage* muteBtn = nullptr;
    double timer = 0.0;  // seconds since the loading phase began
    static constexpr double kLoadingSeconds = 5.5;
    GameObject* enoughCoinpannel = nullptr;
    GameObject* DummyPlaybtn = nullptr;
    bool once = false;
    // 0 dialog, 1 low-rating follow-up, 2 high-rating follow-up, 3 late element,
    // 4 the menu's rate-us button, 5 its image, 6 its label.
    std::vector<GameObject*> rateusObjs;
    std::vector<GameObject*> filledStars;
    engine::RoutineHandle stopme;
    int scores = 0;
    engine::UIText* coinsTxt = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // Buttons
    void play();
    void openSetting();
    void closeSetting();
    void soundOn();
    void mute();
    void tilt();
    void btn();
    void wheel();
    void quitOpen();
    void quitYes();
    void quitNo();
    void yes();
    void no();
    void privacyPolicy();
    void moreGames();
    void rateUs();
    void AllBtnPress(const std::string& btns);

    Routine activeClose();
    Routine lessCoins();

private:
    bool online() const;
    bool menuOnTop() const;
    void openLink(const std::string& url);
    void disableRateUs();
    void showSoundOn();
    void showSoundOff();
    void highlightControl(GameObject* current);
    void showStars(int count, int followUp);

    bool quitOnBack_ = false;  // this frame's back press began on the bare menu
};

}  // namespace game

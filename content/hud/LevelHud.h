// The in-level UI: countdown, driving controls, pictures and every panel of a level scene.
// Built once per level scene; the scene builder wires the components to these objects.
#pragma once
#include <array>
#include <vector>

#include "content/ui/Palette.h"

namespace content {

using engine::GameObject;

struct LevelHud {
    GameObject* canvas = nullptr;
    // Always on screen
    GameObject* clock = nullptr;  // carries the low-time TweenPlayer
    engine::UIText* timerTxt = nullptr;
    GameObject* pauseBtn = nullptr;
    GameObject* cameraBtn = nullptr;
    GameObject* doorBtn = nullptr;  // the "doors open" sign shown during a stop
    GameObject *leftLightOnBtn = nullptr, *LeftLightOffBtn = nullptr;
    GameObject *RightLightOnBtn = nullptr, *RightLightOffBtn = nullptr;
    GameObject *forward = nullptr, *reverse = nullptr;  // the gear sign
    GameObject *forwardRed = nullptr, *forwardBlack = nullptr, *reverseBlack = nullptr, *reverseRed = nullptr;
    GameObject *forwardBtn = nullptr, *reverseBtn = nullptr;
    GameObject* controls = nullptr;      // parent for the on-screen driving controls
    GameObject* steerButtons = nullptr;  // left and right, shown in the buttons mode
    engine::UIButton *leftBtn = nullptr, *rightBtn = nullptr, *gasBtn = nullptr, *brakeBtn = nullptr,
                     *handbrakeBtn = nullptr;
    GameObject* steeringWheel = nullptr;
    GameObject* warningPannel = nullptr;
    GameObject *dashboard1 = nullptr, *dashboard2 = nullptr;
    // Outcome pictures
    GameObject *timeUpImg = nullptr, *winImg = nullptr, *failImg = nullptr, *failImg1 = nullptr;
    // Panels
    GameObject* completePanel = nullptr;
    engine::UIText* winScores = nullptr;
    GameObject *nextBtn = nullptr, *completeReplayBtn = nullptr, *completeMenuBtn = nullptr;
    GameObject* failpanel = nullptr;
    engine::UIText* failscores = nullptr;
    GameObject *failReplayBtn = nullptr, *failMenuBtn = nullptr;
    GameObject *completeWatchBtn = nullptr, *failWatchBtn = nullptr;  // "Watch replay"
    GameObject* pausePanel = nullptr;
    engine::UIText* pauseTimerTxt = nullptr;
    GameObject *resumeBtn = nullptr, *pauseReplayBtn = nullptr, *pauseMenuBtn = nullptr;
    GameObject *soundOnBtn = nullptr, *soundOffBtn = nullptr;
    GameObject *wheel = nullptr, *btn = nullptr, *tilt = nullptr;  // control-mode cycle
    std::array<GameObject*, 3> DoubleCoinsPannel{};                // offer, ring (radial image), late "no thanks"
    GameObject* doubleBtn = nullptr;
    std::array<GameObject*, 3> rateOptions{};
    std::array<GameObject*, 5> filledStars{};
    std::array<GameObject*, 5> starBtns{};
    GameObject *rateLinkBtn = nullptr, *rateNoThanksBtns[2] = {nullptr, nullptr};
    GameObject *adImg = nullptr, *adCloseBtn = nullptr;
    GameObject* RespawnPannel = nullptr;
    engine::UIImage* respawnFill = nullptr;
    GameObject *respawnBtn = nullptr, *respawnNoBtn = nullptr;
    GameObject *promoComplete = nullptr, *promoFail = nullptr, *promoPause = nullptr;
    // Loading and instructions
    GameObject* loadingPannel = nullptr;
    engine::UIText *loadingTitleTxt = nullptr, *loadingTownTxt = nullptr, *loadingTipTxt = nullptr;
    GameObject *tutorialpanel = nullptr, *tutorialCloseBtn = nullptr;
    GameObject *instructionPanel = nullptr, *instructionCloseBtn = nullptr;  // the loader's
    GameObject *modeInstructionPanel = nullptr, *modeInstructionCloseBtn = nullptr;
    GameObject* controlText = nullptr;
    GameObject* shareBtn = nullptr;
    // Driving readouts; DrivingHud fills them once the level is known
    GameObject* speedo = nullptr;
    engine::UIText *speedTxt = nullptr, *speedUnitTxt = nullptr;
    engine::UIImage* speedDial = nullptr;  // radial fill: the share of the bus's top speed
    GameObject* nextStopBox = nullptr;
    engine::UIText *nextStopTxt = nullptr, *stopDistanceTxt = nullptr, *stopsLeftTxt = nullptr;
    GameObject* routeMap = nullptr;  // a button: a tap switches north-up and heading-up
    GameObject* mapArea = nullptr;   // the dots hang here, centred on it
    engine::UIText* mapModeTxt = nullptr;
    GameObject* bayGuide = nullptr;  // shown while a stop is near
    engine::UIText* bayDistanceTxt = nullptr;
    GameObject *bayTrack = nullptr, *bayZone = nullptr, *bayBusMark = nullptr;
    engine::UIImage *frontLamp = nullptr, *backLamp = nullptr;
    GameObject *hornBtn = nullptr, *recentreBtn = nullptr;  // recentre: tilt mode only
    // Rating: the comfort gauge beside the next stop; the won run's stars and figures
    GameObject* comfortGauge = nullptr;
    engine::UIImage* comfortFill = nullptr;    // radial fill: the comfort left
    std::array<GameObject*, 3> ratingStars{};  // filled, over the empty three
    engine::UIText *runFiguresTxt = nullptr, *runMoreFiguresTxt = nullptr, *runBestTxt = nullptr;
};

LevelHud buildLevelHud(engine::Scene& s);

}  // namespace content

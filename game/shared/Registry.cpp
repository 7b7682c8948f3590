/*
 * Puts the game's shared static state back to its starting values in one call, across the play,
 * passenger, world, frontend, outreach and platform classes. Flags such as GameStart::failBool are
 * inherited from the sets in Flags.h, so code that names them through those sets sees the reset as
 * well. Instance slots are only emptied: no component is destroyed, and each slot stays null until
 * something publishes itself again. Saved preferences are not touched.
 */
#include "game/shared/Registry.h"

#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadLevel.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"
#include "game/outreach/Ads_Manager.h"
#include "game/passengers/activatorDeactivator.h"
#include "game/passengers/activeArrow.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/openDoor.h"
#include "game/passengers/pickDrop.h"
#include "game/passengers/stationFind.h"
#include "game/platform/AppPaths.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/CameraControl.h"
#include "game/world/FR.h"
#include "game/world/breakLights.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"

namespace game {

// Nothing registers itself here, so a new static that must not carry over needs its own line, with
// the same value as its initialiser.
void resetStatics() {
    GameStart::instance = nullptr;
    GameStart::failBool = false;
    GameStart::winBool = false;
    GameStart::timerPaused = false;
    GameStart::mintStatic.clear();
    GameStart::secStatic.clear();
    GameStart::perLevelscore = 0;

    LevelManager::instance = nullptr;
    // Left true, either hand-over flag would still announce the previous level's result.
    LevelManager::isComplete = false;
    LevelManager::isFail = false;
    // A separate variable from GameStart::winBool above: each class inherits its own set, so both
    // need resetting.
    LevelManager::winBool = false;
    LevelManager::rewarded = false;
    LevelManager::adbool = false;
    LevelManager::nextPress = false;

    SoundControl::failAudioBool = false;
    SoundControl::winAudioBool = false;
    SoundControl::isMode5 = false;

    crash::instance = nullptr;
    crash::carCrash = false;
    crash::personCrash = false;
    WarningScript::instance = nullptr;

    stationFind::isFront = false;
    stationFind::isBack = false;
    openDoor::instance = nullptr;
    openDoor::pick = false;
    openDoor::drop = false;
    movePerson::isMove = false;
    dropMove::instance = nullptr;
    dropMove::isBack = false;
    pickDrop::isPickDrop = false;
    activatorDeactivator::instance = nullptr;
    activeArrow::cubeIndex = 0;
    activeArrow::cubeChanged = false;

    CameraControl::cameraChanged = false;
    movingCars::instance = nullptr;
    movingCars::moveCarBool = false;
    stopPerson::isStop = false;
    breakLights::instance = nullptr;
    // The one flag here that starts true: the vehicle reads it every physics step, and false would
    // leave forward unselected.
    FR::forwardSelected = true;

    LevelSelection::level = 0;
    LevelSelection::modeIndex = 0;
    LevelSelection::mode = 0;
    LoadLevel::isGuiwheelShow = false;
    MainMenu::loadingMain = false;
    MainMenu::backMain = false;
    carSelection::instance = nullptr;
    carSelection::busIndex = 0;
    carSelection::active = false;
    ScriptManager::instance = nullptr;

    Ads_Manager::Instance = nullptr;
    AppPaths::persistentDataPath.clear();
}

}  // namespace game

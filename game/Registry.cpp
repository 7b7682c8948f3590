/*
 * Gathers the per-class resets into one call, so that a single function returns the listed
 * classes' static state to where a new process would find it. Each class called here keeps its own
 * resetStatics(), and this code only calls them one after another. Instance fields are not
 * covered: in LevelSelection, for instance, the chosen level goes back to 0 while timer is left to
 * start().
 */
#include "game/Registry.h"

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
#include "game/services/AppPaths.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/Ghost.h"
#include "game/play/Rating.h"
#include "game/play/Replay.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/CameraControl.h"
#include "game/world/FR.h"
#include "game/vehicle/breakLights.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"

namespace game {

// A class that gains static state needs its own resetStatics() and a call here, or the old value
// carries over into the next run or test.
void resetStatics() {
    GameStart::resetStatics();
    LevelManager::resetStatics();
    LevelRating::resetStatics();
    LevelGhost::resetStatics();
    LevelReplay::resetStatics();
    SoundControl::resetStatics();
    crash::resetStatics();
    WarningScript::resetStatics();
    stationFind::resetStatics();
    openDoor::resetStatics();
    movePerson::resetStatics();
    dropMove::resetStatics();
    pickDrop::resetStatics();
    activatorDeactivator::resetStatics();
    activeArrow::resetStatics();
    CameraControl::resetStatics();
    movingCars::resetStatics();
    stopPerson::resetStatics();
    breakLights::resetStatics();
    FR::resetStatics();
    LevelSelection::resetStatics();
    LoadLevel::resetStatics();
    MainMenu::resetStatics();
    carSelection::resetStatics();
    ScriptManager::resetStatics();
    Ads_Manager::resetStatics();
    AppPaths::resetStatics();
}

}  // namespace game

/*
 * Prepares the level scene in one pass of start(): all ten set-ups are hidden, the stored paint
 * and tyres go on the chosen bus, and then the set-up for LevelSelection::level is shown. The
 * loading panel stays up until loadGame() runs four seconds later and raises isGuiwheelShow. On
 * level 1 a tutorial routine runs beside it and ends at eight seconds.
 */
#include "game/frontend/LoadLevel.h"

#include "game/frontend/LevelSelection.h"
#include "game/shared/LevelScenes.h"

namespace game {

GameObject* LoadLevel::setup(int k) const {
    GameObject* const all[] = {level1, level2, level3, level4, level5, level6, level7, level8, level9, level10};
    static_assert(sizeof all / sizeof all[0] == levels::kSetups);
    return k >= 1 && k <= levels::kSetups ? all[k - 1] : nullptr;
}

void LoadLevel::start() {
    isGuiwheelShow = false;
    for (int k = 1; k <= levels::kSetups; ++k) hide(setup(k));
    // The same reading as the level controller's, so the bus repainted is the bus shown:
    // a stored value outside 0 … 3 plays as bus 1.
    busIndex = keys::busIndex(prefs());
    busSetting();
    tyreSetting();
    loadLevel();
    show(loadingPannel);
    invoke(&LoadLevel::loadGame, kLoadingSeconds);
}

void LoadLevel::busSetting() {
    const MaterialList* paints[] = {&bus1Mat, &bus2Mat, &bus3Mat, &bus4Mat};
    const std::vector<GameObject*>* doors[] = {&bus1doors, &bus2doors, &bus3doors, &bus4doors};
    if (busIndex < 0 || busIndex >= keys::kBusCount) return;
    // The pref names count buses from 1 while the lists count from 0: bus index 2 with paint 3
    // reads busPaint(3) and takes bus3Mat[2].
    int v = prefs().getInt(keys::busPaint(busIndex + 1));
    if (v < 1 || v > 3) return;
    auto m = materialAt(*paints[busIndex], v - 1);
    // Bus 1's first scheme is its scene livery: only the doors change.
    if (!(busIndex == 0 && v == 1)) repaint(at(buses, busIndex), m);
    repaint(at(*doors[busIndex], 0), m);
    repaint(at(*doors[busIndex], 1), m);
}

void LoadLevel::tyreSetting() {
    const std::vector<GameObject*>* tyres[] = {&bus1Tyres, &bus2Tyres, &bus3Tyres, &bus4Tyres};
    if (busIndex < 0 || busIndex >= keys::kBusCount) return;
    int v = prefs().getInt(keys::Tyre);
    if (v < 1 || v > 3) return;
    repaintAll(*tyres[busIndex], materialAt(tyreMat, v - 1));
}

void LoadLevel::loadLevel() {
    int lv = LevelSelection::level;
    if (lv == 1) {
        show(tutorialpanel);
        hide(instructionPanel);
        startRoutine(deactivePannel());
        show(level1);
    }
    if (prefs().getInt(keys::Tilt) == 1 && lv == 1) {
        hide(controlText);
        return;
    }
    // Level 1 was shown above; level 0, the value before a choice, shows no set-up.
    if (lv >= 2) show(setup(levels::setupFor(lv)));
}

void LoadLevel::loadGame() {
    hide(loadingPannel);
    isGuiwheelShow = true;
}

Routine LoadLevel::deactivePannel() {
    co_await engine::waitSeconds(kTutorialSeconds);
    hide(tutorialpanel);
    isGuiwheelShow = true;
}

// The routine keeps running, so at eight seconds it still hides the panel and raises the flag.
void LoadLevel::btntutorail() { hide(tutorialpanel); }

void LoadLevel::closeInstruction() {
    engine().time().timeScale = 1.0;
    hide(instructionPanel);
    isGuiwheelShow = true;
}

}  // namespace game

#include "game/frontend/ModeSelect.h"

#include "game/frontend/LevelSelection.h"
#include "game/play/SoundControl.h"

namespace game {

void ModeSelect::dress(bool snowy) {
    setShown(rainLevels, !snowy);
    setShown(snowLevels, snowy);
    setShown(rain, !snowy);
    setShown(snow, snowy);
}

void ModeSelect::start() {
    int mode = prefs().getInt(keys::Mode);
    if (mode != LevelSelection::kModeRain && mode != LevelSelection::kModeSnow) return;
    SoundControl::isMode5 = mode == LevelSelection::kModeSnow;
    if (LevelSelection::level != 1) {
        dress(mode == LevelSelection::kModeSnow);
    } else {
        // The first level explains the weather before the clock runs.
        engine().time().timeScale = 0.0;
        show(instructionPanel);
        holding_ = true;
    }
}

// The level controller, made live in the same pass, sets the speed back to 1 at its start, and
// a resume from the pause panel would too: the game stays stopped until the panel is closed.
void ModeSelect::update() {
    if (holding_) engine().time().timeScale = 0.0;
}

void ModeSelect::closeInstruction() {
    holding_ = false;
    engine().time().timeScale = 1.0;
    hide(instructionPanel);
    int mode = prefs().getInt(keys::Mode);
    if (mode != LevelSelection::kModeRain && mode != LevelSelection::kModeSnow) return;
    bool snowy = mode == LevelSelection::kModeSnow;
    dress(snowy);
    setShown(level1Rain, !snowy);
    setShown(level1Snow, snowy);
}

}  // namespace game

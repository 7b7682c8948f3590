/*
 * Runs the level grid from the stored progress and hands the chosen level on to the level scene.
 * start() reads the prefs to open locks, light marks and stars and pick the keyboard's first
 * button, so progress stored later shows only after another start(). selectLevel() leaves its
 * choice in the static level, which LoadLevel and ModeSelect read, and sets loadingBool, which
 * lets update() run the loading pictures.
 */
#include "game/frontend/LevelSelection.h"

#include "game/frontend/LoadingTimeline.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Outfit.h"
#include "game/frontend/ScriptManager.h"
#include "game/outreach/Ads_Manager.h"
#include "game/play/Rating.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/Services.h"
#include "game/shared/LevelScenes.h"

namespace game {

namespace {
constexpr LoadingTimeline kLoading{.passengerGone = 4.0, .passengerDropped = 7.5, .done = 8.0};

}  // namespace

// The buttons alternate between the two level scenes (1, 11, 2, 12, … 10, 20): each lock opens
// when the level of the slot before it is done.
const LevelSelection::Unlock LevelSelection::kUnlocks[19] = {
    {&LevelSelection::lock2, 1},   {&LevelSelection::lock3, 11},  {&LevelSelection::lock4, 2},
    {&LevelSelection::lock5, 12},  {&LevelSelection::lock6, 3},   {&LevelSelection::lock7, 13},
    {&LevelSelection::lock8, 4},   {&LevelSelection::lock9, 14},  {&LevelSelection::lock10, 5},
    {&LevelSelection::lock11, 15}, {&LevelSelection::lock12, 6},  {&LevelSelection::lock13, 16},
    {&LevelSelection::lock14, 7},  {&LevelSelection::lock15, 17}, {&LevelSelection::lock16, 8},
    {&LevelSelection::lock17, 18}, {&LevelSelection::lock18, 9},  {&LevelSelection::lock19, 19},
    {&LevelSelection::lock20, 10},
};

void LevelSelection::start() {
    loadingBool = false;
    timer = 0.0;
    adbool = true;
    // Only the stored values 2 and 3 have an index of their own; anything else, rain and snow
    // included, gives 0.
    switch (prefs().getInt(keys::Mode)) {
        case 2: modeIndex = 1; break;
        case 3: modeIndex = 2; break;
        default: modeIndex = 0; break;
    }
    // Locks are only hidden here and not shown again, so the scene must start with them showing.
    // With levels 1 and 11 done, lock2 and lock3 go, and lock4 stays until level 2 is done.
    for (const Unlock& u : kUnlocks)
        if (prefs().getInt(keys::level(u.completedLevel)) == 1) hide(this->*u.lock);
    for (int n = 1; n <= 20; ++n)
        if (GameObject* mark = doneMarks[static_cast<std::size_t>(n)])
            mark->setActive(prefs().getInt(keys::level(n)) == 1);
    // The keyboard's first stop on the grid.
    const int next = nextToPlay();
    // n is a level number here, not a slot: with only levels 1 and 11 done, next is level 2, the
    // button in slot 3.
    for (int n = 1; n <= 20; ++n) {
        GameObject* g = levelButtons[static_cast<std::size_t>(n)];
        if (auto* b = g ? g->getComponent<engine::UIButton>() : nullptr)
            b->focusRole = n == next ? engine::UIButton::FocusRole::MainAction : engine::UIButton::FocusRole::Plain;
        int best = savedStars(prefs(), n);
        for (int i = 0; i < 3; ++i)
            if (GameObject* star = starMarks[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)])
                star->setActive(i < best);
    }
    showWeather();
}

int LevelSelection::nextToPlay() const {
    // The first slot not done is open: the one before it is done, which is what opens its lock.
    for (int slot = 1; slot <= 20; ++slot)
        if (prefs().getInt(keys::level(levelOfSlot(slot))) != 1) return levelOfSlot(slot);
    return 1;
}

void LevelSelection::update() {
    if (!loadingBool) return;
    timer += time().deltaTime;
    restartTween(busImg);
    if (kLoading.play(timer, passenger, passengerDrop, busImg)) loadingBool = false;
}

void LevelSelection::selectLevel(int levelNumber) {
    level = levelNumber;
    show(DummyPlaybtn);
    // The switch happens at the end of this frame, so the steps below still run in the menu.
    if (std::string name = levels::sceneFor(levelNumber); !name.empty()) engine().loadScene(name);
    if (mode == 5 && prefs().getInt(keys::Tyre) != 3) {
        show(instructionPanel);
    } else {
        engine().time().timeScale = 1.0;
        show(loadingPanel);
        loadingBool = true;
        // One advert per start(): a second choice on the same visit finds adbool false.
        if (adbool) {
            if (Ads_Manager::Instance) Ads_Manager::Instance->ShowInterstitial();
            adbool = false;
        }
    }
    if (Services::analytics) Services::analytics->send(Analytics::Event::LevelStart, level);
}

void LevelSelection::back() {
    show(DummyPlaybtn);
    // Makes the next MainMenu::start() skip its loading phase; the flag is cleared there.
    MainMenu::backMain = true;
    if (!ScriptManager::instance) return;
    hideAll(ScriptManager::instance->LevelSelection);
    showAll(ScriptManager::instance->CarSelection);
}

void LevelSelection::closeInstruction() { hide(instructionPanel); }

void LevelSelection::chooseWeather(int stored) {
    // Stored first, because showWeather() takes its colours from the prefs.
    prefs().setInt(keys::Mode, stored);
    showWeather();
}

void LevelSelection::showWeather() {
    int m = prefs().getInt(keys::Mode);
    // Clear is whatever is neither rain nor snow, so one button is marked for any stored value;
    // ModeSelect::start() likewise leaves the scene alone for such a value.
    tint(clearBtn, m != kModeRain && m != kModeSnow ? kChosen : kNotChosen);
    tint(rainBtn, m == kModeRain ? kChosen : kNotChosen);
    tint(snowBtn, m == kModeSnow ? kChosen : kNotChosen);
}

}  // namespace game

// The level-selection screen of the menu: locks, the weather choice, and the hand-over to a level.
#pragma once
#include <array>

#include "game/shared/Common.h"

namespace game {

class LevelSelection : public Component, public flags::LevelSelection {
public:
    // Scene values: the lock overlays of level buttons 2 … 20 (button 1 has none).
    GameObject *lock2 = nullptr, *lock3 = nullptr, *lock4 = nullptr, *lock5 = nullptr, *lock6 = nullptr,
               *lock7 = nullptr, *lock8 = nullptr, *lock9 = nullptr, *lock10 = nullptr, *lock11 = nullptr,
               *lock12 = nullptr, *lock13 = nullptr, *lock14 = nullptr, *lock15 = nullptr, *lock16 = nullptr,
               *lock17 = nullptr, *lock18 = nullptr, *lock19 = nullptr, *lock20 = nullptr;
    // The mark on each level's card (by level number, 1 … 20) shown once that level is completed.
    std::array<GameObject*, 21> doneMarks{};
    // Each level's own button (under its lock while locked), by level number.
    std::array<GameObject*, 21> levelButtons{};
    std::array<std::array<GameObject*, 3>, 21> starMarks{};  // by level: the best stars, lit
    GameObject* passenger = nullptr;
    GameObject* passengerDrop = nullptr;
    GameObject* busImg = nullptr;  // carries a TweenPlayer
    GameObject* instructionPanel = nullptr;
    GameObject* loadingPanel = nullptr;
    bool loadingBool = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        level = 0;
        modeIndex = 0;
        mode = 0;
    }
    double timer = 0.0;
    GameObject* DummyPlaybtn = nullptr;
    bool adbool = false;
    // The weather buttons (clear, rain, snow); the stored one is tinted as chosen.
    GameObject* clearBtn = nullptr;
    GameObject* rainBtn = nullptr;
    GameObject* snowBtn = nullptr;

    static constexpr int kModeClear = keys::ModeClear;
    static constexpr int kModeRain = keys::ModeRain;
    static constexpr int kModeSnow = keys::ModeSnow;

    // The lock each completion key opens, in lock order: "Level1" opens lock2, "Level11" lock3, …
    struct Unlock {
        GameObject* LevelSelection::*lock;
        int completedLevel;
    };
    static const Unlock kUnlocks[19];
    // The scene that holds a level, or empty for a number outside 1 … 20.
    // The level of each button slot 1 … 20, in unlock order: 1, 11, 2, 12, … 10, 20.
    static int levelOfSlot(int slot) { return slot % 2 == 1 ? (slot + 1) / 2 : 10 + slot / 2; }
    // The level a player comes to play: the first open one in unlock order not yet completed,
    // level 1 once all are.
    int nextToPlay() const;

    void start() override;
    void update() override;

    void selectLevel(int levelNumber);
    void back();
    void closeInstruction();
    void weatherClear() { chooseWeather(kModeClear); }
    void weatherRain() { chooseWeather(kModeRain); }
    void weatherSnow() { chooseWeather(kModeSnow); }

private:
    void chooseWeather(int stored);
    void showWeather();
};

}  // namespace game

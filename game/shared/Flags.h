// The flags that cross a subsystem's border against the direction of the includes (see the
// architecture notes). Each set belongs to one class, which inherits it, so the owner's code and
// every subsystem above it keep the flags' usual names (`GameStart::failBool`); a subsystem below the
// owner names the same variable through its set (`GameStartFlags::failBool`) and includes only
// this header. Each owner's resetStatics() puts its set back.
#pragma once
#include <string>

namespace game {

// game/play
// How the level ended: the first outcome raised stands, and the other is ignored.
enum class Outcome { None, Lost, Won };
struct GameStartFlags {
    inline static Outcome outcome = Outcome::None;
    inline static bool failBool = false;
    inline static bool winBool = false;
    inline static bool timerPaused = false;
    inline static std::string mintStatic;
    inline static std::string secStatic;
    inline static int perLevelscore = 0;
};
struct crashFlags {
    inline static bool crashed = false;  // the bus is held after a crash, until a respawn
};
struct LevelManagerFlags {
    inline static bool isComplete = false;  // hand-over from the level controller: won
    inline static bool isFail = false;      // hand-over from the level controller: lost
    inline static bool winBool = false;     // the complete panel has opened
};

// game/frontend
struct LevelSelectionFlags {
    inline static int level = 0;
    inline static int modeIndex = 0;
    inline static int mode = 0;  // nothing sets it: the weather travels in "Mode"
};
struct LoadLevelFlags {
    inline static bool isGuiwheelShow = false;  // the vehicle may draw its on-screen wheel
};
struct MainMenuFlags {
    inline static bool loadingMain = false;
    inline static bool backMain = false;
};

// game/passengers
struct movePersonFlags {
    inline static bool isMove = false;
};
struct dropMoveFlags {
    inline static bool isBack = false;
};

// game/world
struct FRFlags {
    // The driving direction the on-screen selector shows, read by the vehicle every physics step.
    inline static bool forwardSelected = true;
};

}  // namespace game

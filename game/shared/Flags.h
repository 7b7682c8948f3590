// The flags that cross a subsystem's border against the direction of the includes (see the
// architecture notes). Each set belongs to one class, which inherits it, so the owner's code and
// every subsystem above it write the flags' usual names (`GameStart::failBool`); a subsystem below
// the owner, which may not include it, writes the same name through this header
// (`flags::GameStart::failBool`), so one search finds every reader and writer. Each owner's
// resetStatics() puts its set back.
#pragma once
#include <string>

namespace game {
// How the level ended: the first outcome raised stands, and the other is ignored.
enum class Outcome { None, Lost, Won };
}  // namespace game

namespace game::flags {

// game/play
struct GameStart {
    inline static Outcome outcome = Outcome::None;
    inline static bool failBool = false;
    inline static bool winBool = false;
    inline static bool timerPaused = false;
    inline static std::string mintStatic;
    inline static std::string secStatic;
    inline static int perLevelscore = 0;
};
struct crash {
    inline static bool crashed = false;  // the bus is held after a crash, until a respawn
};
struct LevelManager {
    inline static bool isComplete = false;  // hand-over from the level controller: won
    inline static bool isFail = false;      // hand-over from the level controller: lost
    inline static bool winBool = false;     // the complete panel has opened
};

// game/frontend
struct LevelSelection {
    inline static int level = 0;
    inline static int modeIndex = 0;
    inline static int mode = 0;  // nothing sets it: the weather travels in "Mode"
};
struct LoadLevel {
    inline static bool isGuiwheelShow = false;  // the vehicle may draw its on-screen wheel
};
struct MainMenu {
    inline static bool loadingMain = false;
    inline static bool backMain = false;
};

// game/passengers
struct movePerson {
    inline static bool isMove = false;
};
struct dropMove {
    inline static bool isBack = false;
};

// game/world
struct FR {
    // The driving direction the on-screen selector shows, read by the vehicle every physics step.
    inline static bool forwardSelected = true;
};

}  // namespace game::flags

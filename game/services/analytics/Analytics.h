// Usage analytics: the game's five events. The desktop sink appends JSON lines; tests record.
#pragma once
#include <string>

namespace game {

class Analytics {
public:
    enum class Event { GameStart, LevelStart, LevelComplete, LevelQuit, LevelFail };
    virtual ~Analytics() = default;
    // `level` is the level number (LevelSelection::level); 0 for GameStart.
    virtual void send(Event e, int level) = 0;
    static const char* name(Event e);
};

// Sends through the installed sink; without one the event is dropped.
void track(Analytics::Event e, int level);

}  // namespace game

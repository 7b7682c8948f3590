/*
 * Gives each event the fixed string that is written out for it, and passes events on to the sink
 * held in Services, so callers need no null check.
 */
#include "game/services/analytics/Analytics.h"

#include "game/services/Services.h"

namespace game {

const char* Analytics::name(Event e) {
    switch (e) {
        case Event::GameStart: return "game_start";
        case Event::LevelStart: return "level_start";
        case Event::LevelComplete: return "level_complete";
        case Event::LevelQuit: return "level_quit";
        case Event::LevelFail: return "level_fail";
    }
    return "unknown";
}

void track(Analytics::Event e, int level) {
    if (Services::analytics) Services::analytics->send(e, level);
}

}  // namespace game

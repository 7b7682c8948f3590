/*
 * Hands out the installed settings, or default ones while none are installed.
 */
#include "game/platform/Services.h"

#include "game/platform/Settings.h"

namespace game {

const GameSettings& settings() {
    static const GameSettings defaults;
    return Services::settings ? *Services::settings : defaults;
}

}  // namespace game

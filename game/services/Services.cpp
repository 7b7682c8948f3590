/*
 * Looks the pointer up on each call, so a later install takes effect at once.
 */
#include "game/services/Services.h"

#include "game/services/settings/Settings.h"

namespace game {

const GameSettings& settings() {
    static const GameSettings defaults;
    return Services::settings ? *Services::settings : defaults;
}

}  // namespace game

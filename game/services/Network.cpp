/*
 * Asks the platform's probe only when the setting holds neither forced value; a platform that
 * supplies no probe counts as offline.
 */
#include "game/services/Network.h"

#include "engine/core/Engine.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"

namespace game {

bool networkReachable(engine::Engine& engine) {
    const std::string& forced = settings().network;
    if (forced == "online") return true;
    if (forced == "offline") return false;
    auto& probe = engine.platform().networkReachable;
    return probe && probe();
}

}  // namespace game

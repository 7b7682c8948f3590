/*
 * Tells whether the network can be reached: a forced setting wins, otherwise the platform's probe
 * decides, and having no probe counts as unreachable.
 */
#include "game/platform/Network.h"

#include "engine/core/Engine.h"
#include "game/platform/Services.h"
#include "game/platform/Settings.h"

namespace game {

bool networkReachable(engine::Engine& engine) {
    const std::string& forced = settings().network;
    if (forced == "online") return true;
    if (forced == "offline") return false;
    auto& probe = engine.platform().networkReachable;
    return probe && probe();
}

}  // namespace game

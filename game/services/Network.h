// Whether the network is reachable, as the game should believe it: the setting "network" may
// force "online" or "offline"; otherwise the platform's own answer.
#pragma once

namespace engine {
class Engine;
}

namespace game {

bool networkReachable(engine::Engine& engine);

}  // namespace game

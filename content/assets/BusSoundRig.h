// Gives a level's sound object the sounds of the bus and its surroundings.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class BusSounds;
}

namespace content {

// One source per sound under `soundRoot`, each with its clip; the clips stay unrendered until a
// real device first plays them.
game::BusSounds& addBusSounds(engine::Scene& s, engine::GameObject& soundRoot);

}  // namespace content

// A respawn restarts the traffic with one patrol step. Until the traffic patroller brings its
// own step this one does nothing; the patroller's definition replaces it at link time.
#include "game/world/movingCars.h"

namespace game {

[[gnu::weak]] void movingCars::moveCar() {}

}  // namespace game

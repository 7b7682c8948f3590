#include "game/world/CrossingLights.h"

#include <cmath>

#include "engine/render/Render.h"

namespace game {

void CrossingLights::start() { light(false, false); }

void CrossingLights::update() {
    if (!train || !train->isLive()) {
        // The next run starts on the first set, as a crossing's lamps always do.
        clock_ = 0.0;
        light(false, false);
        return;
    }
    bool first = flashSeconds <= 0.0 || std::fmod(clock_, 2.0 * flashSeconds) < flashSeconds;
    light(first, !first);
    clock_ += time().dt();
}

void CrossingLights::light(bool a, bool b) {
    for (engine::MeshRenderer* r : lampsA)
        if (r) r->enabled = a;
    for (engine::MeshRenderer* r : lampsB)
        if (r) r->enabled = b;
}

}  // namespace game

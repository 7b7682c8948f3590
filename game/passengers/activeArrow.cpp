#include "game/passengers/activeArrow.h"

namespace game {

void activeArrow::start() {
    cubeChanged = false;
    cubeIndex = 0;
    hideAll(cubes);
    show(at(cubes, 0));
}

// Several advances in one frame are shown once, at the stage they lead to.
void activeArrow::update() {
    if (!cubeChanged) return;
    const int count = static_cast<int>(cubes.size());
    // At the stage count the whole route is done and hidden; past it the display stays put.
    if (cubeIndex <= count) {
        hideAll(cubes);
        if (cubeIndex != count) show(at(cubes, cubeIndex));
    }
    cubeChanged = false;
}

}  // namespace game

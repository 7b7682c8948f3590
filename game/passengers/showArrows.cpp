#include "game/passengers/showArrows.h"

#include "game/shared/Colliders.h"
#include "game/passengers/activeArrow.h"
#include "game/shared/Tags.h"

namespace game {

void showArrows::swap() {
    hideAll(cube_Deactivators);
    showAll(cube_activators);
}

void showArrows::clear() { hideAll(cube_Deactivators); }

void showArrows::onTriggerEnter(engine::Collider& other) {
    const bool player = tagged(other, tags::Player);
    if (player) {
        activeArrow::cubeIndex += 1;
        activeArrow::cubeChanged = true;
        show(arrow);
        hide(&gameObject());  // passed once; the arrow's removal still runs
        invoke(&showArrows::removeArrow, kArrowSeconds);
    }
    // A few stages need their scenery switched whoever drives through (traffic included),
    // judged on the stage the counter now shows.
    const int stage = activeArrow::cubeIndex;
    const int level = flags::LevelSelection::level;
    if (player || (level == 5 && stage == 10)) swap();
    if (player || (level == 6 && stage == 3)) clear();
    if (player || (level == 6 && stage == 4)) clear();
    if (player || (level == 6 && stage == 8)) swap();
}

void showArrows::removeArrow() { hide(arrow); }

}  // namespace game

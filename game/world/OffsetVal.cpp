#include "game/world/OffsetVal.h"

namespace game {

void OffsetVal::start() { rend = gameObject().getComponent<engine::MeshRenderer>(); }

// Driven by game time rather than summed frame steps: the pause stops it, and it never drifts.
void OffsetVal::update() {
    if (!rend || !rend->material) return;
    const float u = static_cast<float>(time().time * scrollSpeed);
    rend->material->setTextureOffset("_MainTex", {u, 0.0f});
}

}  // namespace game

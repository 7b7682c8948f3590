/*
 * Switches a card between two heights after the frame's updates, writing its rectangle only when
 * the height changes.
 */
#include "content/ui/CardFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace content::ui {

void CardFit::lateUpdate() {
    auto* r = gameObject().getComponent<engine::RectTransform>();
    if (!r) return;
    bool tall = std::any_of(grows.begin(), grows.end(), [](engine::GameObject* g) { return g && g->activeSelf(); });
    float h = tall ? tallHeight : shortHeight;
    if (r->size.y == h) return;
    r->size.y = h;
    // Tall 400, short 300: the offset becomes -50.
    r->offset.y = (h - tallHeight) * 0.5f;  // a centred card: this keeps the top still
}

}  // namespace content::ui

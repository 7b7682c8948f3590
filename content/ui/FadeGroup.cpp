/*
 * Remembers each element's alpha when collected and later writes that alpha times a share.
 */
#include "content/ui/FadeGroup.h"

#include "engine/core/GameObject.h"

namespace content::ui {

void FadeGroup::collect(engine::GameObject* g) {
    if (!g) return;
    if (auto* img = g->getComponent<engine::UIImage>()) images_.try_emplace(img, img->color.a);
    if (auto* t = g->getComponent<engine::UIText>()) texts_.try_emplace(t, t->color.a);
    for (engine::GameObject* c : g->children()) collect(c);
}

// Scales the remembered alpha, so calls don't compound: 0.8 at share 0.5 gives 0.4, then 0.8 again
// at 1.
void FadeGroup::apply(float share) {
    for (auto& [img, a] : images_) img->color.a = a * share;
    for (auto& [t, a] : texts_) t->color.a = a * share;
}

}  // namespace content::ui

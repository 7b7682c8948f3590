/*
 * Walks a widget tree depth first, rounding each captioned button's face and recolouring its
 * caption to suit the face.
 */
#include "content/ui/Palette.h"

#include "engine/core/GameObject.h"

namespace content::ui {

void wearButtonLook(GameObject& root) {
    auto* img = root.getComponent<engine::UIImage>();
    // Faces at half alpha or less keep their look.
    if (root.getComponent<engine::UIButton>() && img && img->color.a > 0.5f && !root.children().empty())
        if (auto* caption = root.children()[0]->getComponent<engine::UIText>()) {
            img->cornerRadius = kButtonRadius;
            caption->color = inkOn(img->color);
        }
    for (GameObject* c : root.children()) wearButtonLook(*c);
}

}  // namespace content::ui

/*
 * Keeps at most one notice per scene: the first post builds a canvas with a backing image and a
 * label, and later ones only change the text and the deadline. The component sits on the canvas's
 * own object and, once the deadline passes, destroys that object.
 */
#include "game/services/share/ShareToast.h"

namespace game {

ShareToast& ShareToast::post(engine::Scene& scene, const std::string& text, double seconds) {
    ShareToast* toast = scene.findFirst<ShareToast>();
    if (!toast) {
        GameObject& root = scene.create(kObjectName);
        root.addComponent<engine::Canvas>().sortOrder = 1000;  // above every panel
        auto& rect = root.addComponent<engine::RectTransform>();
        engine::RectTransform::place(rect, {0.5f, 1.0f}, {0.0f, -40.0f}, {1160.0f, 64.0f});
        auto& back = root.addComponent<engine::UIImage>();
        back.color = {0.05f, 0.05f, 0.08f, 0.85f};
        back.cornerRadius = 12.0f;
        back.raycastTarget = false;  // never swallows a tap meant for the game
        GameObject& textObj = scene.create("Text", &root);
        engine::RectTransform::stretch(textObj.addComponent<engine::RectTransform>(), 12.0f);
        auto& label = textObj.addComponent<engine::UIText>();
        label.fontSize = 24.0f;
        toast = &root.addComponent<ShareToast>();
        toast->label = &label;
    }
    setText(toast->label, text);
    // The countdown restarts with each post: one at 10.0 for 4 seconds and another at 12.0 leave
    // the notice up until 16.0.
    toast->hideAt = scene.engine().time().unscaledTime + seconds;
    return *toast;
}

void ShareToast::update() {
    if (time().unscaledTime >= hideAt - engine::Time::kEpsilon) scene().destroy(gameObject());
}

}  // namespace game

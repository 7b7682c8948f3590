// Desktop keys for on-screen buttons: a key press taps the first of its buttons that a player
// could tap right now (live and interactable), exactly as a click would. Enter gives way to the
// keyboard focus when that pressed a button of its own.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace content {

class KeyShortcuts : public engine::Component {
public:
    struct Binding {
        engine::Key key;
        std::vector<engine::GameObject*> buttons;  // tried in order
        bool padCamera = false;                    // also the gamepad's camera button
        // Buttons made while the scene runs (an advert's), found by name when the key goes down
        // and tried first.
        std::vector<std::string> named = {};
    };
    std::vector<Binding> bindings;

    void update() override {
        bool padCam = input().padCamera && !padCameraHeld_;
        padCameraHeld_ = input().padCamera;
        for (const Binding& b : bindings) {
            if (!input().keyDown(b.key) && !(b.padCamera && padCam)) continue;
            if (b.key == engine::Key::Enter && engine().ui().focusTookEnter()) continue;
            std::vector<engine::GameObject*> tried;
            for (const std::string& name : b.named)
                for (engine::UIButton* btn : scene().all<engine::UIButton>())
                    if (btn->isLive() && btn->gameObject().name == name) tried.push_back(&btn->gameObject());
            tried.insert(tried.end(), b.buttons.begin(), b.buttons.end());
            for (engine::GameObject* g : tried) {
                auto* btn = g ? g->getComponent<engine::UIButton>() : nullptr;
                if (btn && btn->isLive() && btn->interactable && btn->onClick && !coveredByModal(*g)) {
                    btn->onClick();
                    break;
                }
            }
        }
    }

private:
    // A tap can't reach a button under a full-screen panel; neither may its key.
    bool coveredByModal(engine::GameObject& g) {
        auto* r = g.getComponent<engine::RectTransform>();
        if (!r) return false;
        engine::RectTransform* top = engine().ui().hit(r->rect().center());
        return top && top != r && !isInside(top->gameObject(), g);
    }
    static bool isInside(engine::GameObject& child, engine::GameObject& parent) {
        for (engine::GameObject* p = &child; p; p = p->parent())
            if (p == &parent) return true;
        return false;
    }
    bool padCameraHeld_ = false;
};

}  // namespace content

// What dresses the menu beyond plain widgets: the highlighted button and small behaviours
// (turntable, highlight glow, hand-over veil, live label).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/ui/Icons.h"
#include "engine/anim/Animation.h"
#include "engine/render/Render.h"

namespace content::menu {

using namespace ui;

// A button with a pulsing glow behind it, run by a TweenPlayer on the button (play, pause);
// the glow fades out while the tween is paused. With `tintFace` the chosen one also wears the
// accent face (otherwise its owner tints it).
GameObject& highlightedButton(Scene& s, GameObject* parent, const std::string& name, const std::string& caption,
                              Place p, const Style& st, std::function<void()> onClick, bool tintFace = false);

// Turns its object about the vertical axis on game time.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 12.0f;
    void update() override;
};

// A brief dark flash over the screen whenever it is shown, then it hides itself; never takes input.
class TransitionVeil : public engine::Component {
public:
    double seconds = 0.25;
    float startAlpha = 0.45f;
    void update() override;

private:
    std::uint64_t lastFrame_ = 0;
    double shownFor_ = 0.0;
};

// Hides a highlight glow while its button's tween is paused, so a paused pulse never freezes lit;
// while it plays, the button shows a tick so the choice reads without the pulse, and its words
// and icon take the ink that reads on its face.
class HighlightRest : public engine::Component {
public:
    GameObject* glow = nullptr;
    GameObject* mark = nullptr;
    std::optional<glm::vec4> restFace;  // the face while not chosen, when this sets the face
    void lateUpdate() override;
};

// Keeps a label on a value read every frame.
class LiveLabel : public engine::Component {
public:
    std::function<std::string()> text;
    void update() override;
};

}  // namespace content::menu

// The menu's widget kit: panels, labels, buttons and icons on the 1280x720 canvas, and the small
// behaviours that only dress the menu (turntable, highlight glow, hand-over veil).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace content::menu {

using engine::GameObject;
using engine::Scene;

namespace palette {
inline constexpr glm::vec4 ink{0.07f, 0.09f, 0.14f, 1};        // text on light widgets
inline constexpr glm::vec4 paper{1, 1, 1, 1};                  // text on dark widgets
inline constexpr glm::vec4 night{0.08f, 0.12f, 0.22f, 1};      // screen backgrounds
inline constexpr glm::vec4 panel{0.13f, 0.19f, 0.32f, 0.96f};  // dialogs and side panels
inline constexpr glm::vec4 dim{0, 0, 0, 0.6f};                 // behind a dialog
inline constexpr glm::vec4 go{0.18f, 0.66f, 0.30f, 1};         // play, select
inline constexpr glm::vec4 buy{0.95f, 0.55f, 0.12f, 1};
inline constexpr glm::vec4 plain{0.24f, 0.34f, 0.54f, 1};      // ordinary buttons
inline constexpr glm::vec4 gold{1.0f, 0.80f, 0.16f, 1};
inline constexpr glm::vec4 warn{0.80f, 0.22f, 0.18f, 0.96f};
}  // namespace palette

// The touch size no button of the menu goes below, in canvas units.
inline constexpr float kMinTouch = 64.0f;

struct Place {
    glm::vec2 anchor{0.5f};  // also the pivot
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};
};

// A root with a canvas, stretched over the screen.
GameObject& canvasRoot(Scene& s, const char* name, int sortOrder);
// Fills its parent.
GameObject& fill(Scene& s, const char* name, GameObject* parent, glm::vec4 color, bool blocksInput = true);
GameObject& panel(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 color, float radius = 14.0f);
// A picture: never takes input.
GameObject& picture(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 color,
                    std::shared_ptr<engine::Texture> texture = nullptr, float radius = 0.0f);
engine::UIText& label(Scene& s, const char* name, GameObject* parent, Place p, const std::string& text, float fontSize,
                      glm::vec4 color = palette::paper, bool bold = false);
// A button with a centred caption (empty for none); the caption colour follows the face colour.
GameObject& button(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 face, const std::string& caption,
                   float fontSize, std::function<void()> onClick);
// A button with a pulsing glow behind it, run by a TweenPlayer on the button (play, pause);
// the glow fades out while the tween is paused.
GameObject& highlightedButton(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 face,
                              const std::string& caption, float fontSize, std::function<void()> onClick);

std::shared_ptr<engine::Texture> starTexture();
std::shared_ptr<engine::Texture> padlockTexture();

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

// Hides a highlight glow while its button's tween is paused, so a paused pulse never freezes lit.
class HighlightRest : public engine::Component {
public:
    GameObject* glow = nullptr;
    void lateUpdate() override;
};

// Keeps a label on a value read every frame.
class LiveLabel : public engine::Component {
public:
    std::function<std::string()> text;
    void update() override;
};

}  // namespace content::menu

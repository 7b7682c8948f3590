// Small builders for the game's UI: canvases, panels, labels and buttons in one consistent look.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"

namespace content::ui {

using engine::GameObject;
using engine::Scene;

namespace colors {
inline constexpr glm::vec4 panel{0.10f, 0.13f, 0.20f, 0.94f};
inline constexpr glm::vec4 panelLight{0.95f, 0.96f, 0.98f, 0.97f};
inline constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 primary{0.16f, 0.58f, 0.95f, 1.0f};
inline constexpr glm::vec4 go{0.22f, 0.70f, 0.33f, 1.0f};
inline constexpr glm::vec4 warn{0.96f, 0.62f, 0.10f, 1.0f};
inline constexpr glm::vec4 danger{0.86f, 0.24f, 0.20f, 1.0f};
inline constexpr glm::vec4 neutral{0.32f, 0.36f, 0.44f, 1.0f};
inline constexpr glm::vec4 gold{1.0f, 0.80f, 0.20f, 1.0f};
inline constexpr glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 textDark{0.12f, 0.14f, 0.18f, 1.0f};
}  // namespace colors

// Anchor points, as fractions of the parent (0,0 top-left).
namespace at {
inline constexpr glm::vec2 topLeft{0, 0}, top{0.5f, 0}, topRight{1, 0};
inline constexpr glm::vec2 left{0, 0.5f}, center{0.5f, 0.5f}, right{1, 0.5f};
inline constexpr glm::vec2 bottomLeft{0, 1}, bottom{0.5f, 1}, bottomRight{1, 1};
}  // namespace at

struct Place {
    glm::vec2 anchor = at::center;
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};
};

// A root covering the whole reference canvas.
GameObject& canvas(Scene& s, const std::string& name, int sortOrder = 0);
// A coloured rectangle; `blocks` makes it take taps from what lies beneath.
GameObject& rect(Scene& s, GameObject* parent, const std::string& name, Place p, glm::vec4 color,
                 float cornerRadius = 0.0f, bool blocks = true);
// A full-canvas dimmed backdrop that blocks input, for modal panels.
GameObject& backdrop(Scene& s, GameObject* parent, const std::string& name, glm::vec4 color = colors::dim);
engine::UIText& label(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Place p,
                      float fontSize = 28.0f, glm::vec4 color = colors::text,
                      engine::UIText::Align align = engine::UIText::Align::Center, bool bold = false);
// A rounded button with a centred caption; the caption object is its first child.
GameObject& button(Scene& s, GameObject* parent, const std::string& name, const std::string& caption, Place p,
                   glm::vec4 color, std::function<void()> onClick, float fontSize = 26.0f);
// A modal dialog: backdrop + centred card with a title. Returns the backdrop (the panel object);
// `card` receives the card to put content on.
GameObject& dialog(Scene& s, GameObject* parent, const std::string& name, const std::string& title, glm::vec2 size,
                   GameObject** card, glm::vec4 cardColor = colors::panel);

}  // namespace content::ui

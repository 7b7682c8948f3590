// Builders for UI widgets on the reference canvas: canvases, rectangles, pictures, labels,
// buttons and dialogs. Every look is passed in one Style, written with designated initialisers
// (`{.color = c, .fontSize = 30, .bold = true}`); each builder reads the fields it needs.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"

namespace engine::ui {

// Anchor points, as fractions of the parent (0,0 top-left); the anchor is also the pivot.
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

// A button's corners unless its style says otherwise: a third of its height, at most 18.
inline constexpr float kAutoRadius = -1.0f;

struct Style {
    glm::vec4 color{1.0f};       // a rectangle's or button's face, a label's ink, a dialog's card
    float radius = kAutoRadius;  // corners; automatic is square for rectangles, 22 for cards
    bool blocks = true;          // a rectangle takes taps from what lies beneath it
    std::shared_ptr<Texture> texture{};
    float fontSize = 28.0f;  // a label's, or a button's caption
    bool bold = false;       // labels; captions are always bold
    UIText::Align align = UIText::Align::Center;
    glm::vec4 textColor{1.0f};        // a button's caption
    glm::vec2 captionInset{12, 4};    // a caption's box is the button's less this
    std::string partName{};           // a caption's or card's name; empty: the widget's + "Caption"/"Card"
    glm::vec4 shade{0, 0, 0, 0.55f};  // behind a dialog's card; it takes every tap
    // A fill that is a backdrop reaches past the canvas into the bars a window of another shape
    // leaves beside or above it (a first child, "<name>Bleed"), so they wear its colour too.
    // Dialog shades always do.
    bool bleed = false;
};

// A root covering the whole canvas, drawn in sortOrder among the roots.
GameObject& canvas(Scene& s, const std::string& name, int sortOrder = 0);
// An empty placed rectangle, to hang others on.
GameObject& element(Scene& s, GameObject* parent, const std::string& name, Place p);
// An empty rectangle filling its parent: a group to show or hide as one.
GameObject& layer(Scene& s, GameObject* parent, const std::string& name);
// A coloured (or textured) rectangle; `blocks` makes it take taps.
GameObject& rect(Scene& s, GameObject* parent, const std::string& name, Place p, const Style& st = {});
// A rectangle filling its parent (and the window's bars around the canvas with `bleed`).
GameObject& fill(Scene& s, GameObject* parent, const std::string& name, const Style& st = {});
// A rectangle that never takes input.
GameObject& picture(Scene& s, GameObject* parent, const std::string& name, Place p, const Style& st = {});
UIText& label(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Place p,
              const Style& st = {});
// A button with a centred caption (none when empty), the caption its first child.
GameObject& button(Scene& s, GameObject* parent, const std::string& name, const std::string& caption, Place p,
                   const Style& st, std::function<void()> onClick = {});
// Marks a button as its screen's main action, or as a link out of the game, for the focus.
GameObject& mainAction(GameObject& button);
GameObject& outsideLink(GameObject& button);
// A modal dialog: a shade over the whole parent and a centred card of `cardSize` on it.
// Returns the shade (show or hide it to open or close the dialog); `card` is the card.
GameObject& dialog(Scene& s, GameObject* parent, const std::string& name, glm::vec2 cardSize, const Style& st,
                   GameObject*& card);

}  // namespace engine::ui

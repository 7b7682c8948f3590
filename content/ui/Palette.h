// The game's colours, and the looks built from them for the engine's widget builders.
#pragma once
#include "engine/ui/Widgets.h"
#include "game/frontend/Outfit.h"

namespace content::ui {

using engine::GameObject;
using engine::Scene;
using engine::ui::Place;
using engine::ui::Style;
namespace at = engine::ui::at;
using engine::ui::button;
using engine::ui::canvas;
using engine::ui::dialog;
using engine::ui::element;
using engine::ui::fill;
using engine::ui::label;
using engine::ui::layer;
using engine::ui::picture;
using engine::ui::rect;

// The level's HUD and panels.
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

// The menu, the garage and the level selection.
namespace palette {
inline constexpr glm::vec4 ink{0.07f, 0.09f, 0.14f, 1};        // text on light widgets
inline constexpr glm::vec4 paper{1, 1, 1, 1};                  // text on dark widgets
inline constexpr glm::vec4 night{0.08f, 0.12f, 0.22f, 1};      // screen backgrounds
inline constexpr glm::vec4 panel{0.13f, 0.19f, 0.32f, 0.96f};  // dialogs and side panels
inline constexpr glm::vec4 dim{0, 0, 0, 0.6f};                 // behind a dialog
inline constexpr glm::vec4 go{0.18f, 0.66f, 0.30f, 1};         // play, select
inline constexpr glm::vec4 buy{0.95f, 0.55f, 0.12f, 1};
inline constexpr glm::vec4 plain{0.24f, 0.34f, 0.54f, 1};  // ordinary buttons
inline constexpr glm::vec4 gold{1.0f, 0.80f, 0.16f, 1};
inline constexpr glm::vec4 warn{0.80f, 0.22f, 0.18f, 0.96f};
inline constexpr glm::vec4 chosen = game::kChosen;  // the one accent of whatever is chosen
inline constexpr glm::vec4 notChosen = game::kNotChosen;
}  // namespace palette

// The touch size no button of the menu goes below, in canvas units.
inline constexpr float kMinTouch = 64.0f;

// Ink for text drawn on `face`: dark on light faces, white on dark ones.
inline glm::vec4 inkOn(glm::vec4 face) {
    return 0.3f * face.r + 0.59f * face.g + 0.11f * face.b > 0.55f ? palette::ink : palette::paper;
}

// Every screen's buttons: 16-unit corners and the caption in the ink that reads on the face.
inline constexpr float kButtonRadius = 16.0f;

// The menu's buttons: that look, with a caption named "Caption", inset 16x8. `st` gives the
// face and the caption's size.
inline Style menuButton(Style st) {
    if (st.radius == engine::ui::kAutoRadius) st.radius = kButtonRadius;
    st.textColor = inkOn(st.color);
    st.captionInset = {16, 8};
    st.partName = "Caption";
    return st;
}

// Gives the captioned buttons under `root` (panels built with plain styles) the same look.
void wearButtonLook(GameObject& root);

// The menu's dialogs: an opaque card named "Card" on the menu's darker shade (what lies behind
// must not show through the card's words).
inline Style menuDialog() {
    glm::vec4 card = palette::panel;
    card.a = 1.0f;
    return {.color = card, .radius = 22.0f, .partName = "Card", .shade = palette::dim};
}

}  // namespace content::ui

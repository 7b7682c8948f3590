// The game's drawn icons: white masks tinted by the picture that shows them, so one texture
// serves every colour, plus the kit's helpers that put them on buttons.
#pragma once
#include <memory>
#include <string>

#include "content/ui/Palette.h"
#include "engine/render/Render.h"

namespace content::ui {

namespace icons {
using Tex = std::shared_ptr<engine::Texture>;
Tex pause();
Tex camera();
Tex share();
Tex steeringWheel();
Tex soundOn();
Tex soundOff();
Tex lock();
Tex coin();
Tex star();
Tex check();
Tex arrowLeft();
Tex arrowRight();
Tex tilt();      // a phone leaning over
Tex buttons();   // a pair of steering pads
Tex busFront();  // a bus coming straight at you: the game's emblem
}  // namespace icons

// A picture of `icon` in `ink`, taking no taps.
GameObject& icon(Scene& s, GameObject* parent, const std::string& name, const icons::Tex& tex, Place p, glm::vec4 ink);

// A button showing only an icon, a little inside its face, in the ink that reads on it. The icon
// is the button's first child, named after the button with "Icon".
GameObject& iconButton(Scene& s, GameObject* parent, const std::string& name, const icons::Tex& tex, Place p,
                       const Style& st, std::function<void()> onClick = {});

// Puts `tex` on the left of a captioned button and moves the caption over to make room.
void leadIcon(Scene& s, GameObject& button, const icons::Tex& tex, glm::vec4 ink);

}  // namespace content::ui

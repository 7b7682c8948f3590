// An offer's countdown worn inside its button: a ring that empties as the offer runs out, with
// the seconds left in its middle, so the time is readable from the offer's first frame.
#pragma once
#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

// Writes the seconds a stepped ring has left: each step of `step` is one second.
class CountdownSeconds : public engine::Component {
public:
    engine::UIImage* ring = nullptr;  // the elapsed part, a radial fill from 0 to 1
    engine::UIText* text = nullptr;
    float step = 0.15f;
    static int secondsLeft(float fill, float step);
    void update() override;

private:
    int shown_ = -1;
};

// Puts the ring on the right end of `button`, whose caption gives it room. Returns the radial
// image the offer's routine steps.
engine::UIImage* countdownRing(Scene& s, GameObject& button, glm::vec4 face, float step);

}  // namespace content::ui

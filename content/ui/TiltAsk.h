// The game's own "Allow tilt steering" button. A browser lets the device's tilt in only from a
// tap of the player's, so the page asks when the player taps this button: it shows only while
// tilt steering is the chosen mode and the browser still waits for that answer.
#pragma once
#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

class TiltAsk : public engine::Component {
public:
    GameObject* button = nullptr;
    void update() override;
    void onDestroy() override;

private:
    void tellPage(const engine::UIRectF& windowRect);
    engine::UIRectF told_{};
};

// The button at `p` under `parent`, with the component that shows it, on a holder that stays live.
TiltAsk& addTiltAsk(Scene& s, GameObject* parent, Place p, float fontSize);

}  // namespace content::ui

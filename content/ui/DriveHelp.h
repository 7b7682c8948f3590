// "How to drive" in the words of the controls the player holds: keys, a pad or the touch screen.
#pragma once
#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

enum class Controls { Keys, Pad, Touch };

// A pad in hand wins (it may sit beside a touch screen); a screen that has been touched next.
Controls controlsInHand(const engine::Input& in);

// On the tutorial card: rewrites its two lines about the controls while it is shown.
class DriveHelp : public engine::Component {
public:
    engine::UIText* steering = nullptr;  // how to drive
    engine::UIText* extras = nullptr;    // handbrake, camera, back
    void update() override;
};

}  // namespace content::ui

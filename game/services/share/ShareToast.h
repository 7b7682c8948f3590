// A short notice at the bottom of the screen; it removes itself after a few seconds of real time.
#pragma once
#include <string>

#include "game/shared/Common.h"

namespace game {

class ShareToast : public Component {
public:
    static constexpr const char* kObjectName = "ShareToast";

    engine::UIText* label = nullptr;
    double hideAt = 0.0;  // unscaled time: a paused game still clears its notices

    // Shows `text` in `scene` for `seconds`, reusing a notice already up so they never stack.
    static ShareToast& post(engine::Scene& scene, const std::string& text, double seconds);

    void update() override;
};

}  // namespace game

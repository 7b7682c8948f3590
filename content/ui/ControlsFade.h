// The on-screen driving controls step aside while the player drives with keys or a pad: after a
// few seconds of such driving they fade out, and the first touch or click brings them back. They
// stay live while faded, so that first touch also presses what it lands on.
#pragma once
#include <vector>

#include "content/ui/FadeGroup.h"
#include "engine/core/Component.h"

namespace engine {
class Input;
}

namespace content::ui {

class ControlsFade : public engine::Component {
public:
    std::vector<engine::GameObject*> roots;
    double afterSeconds = 4.0;  // of driving by keys or pad with no touch
    double fadeSeconds = 0.4;
    float shown() const { return shown_; }
    static bool drivingByKeysOrPad(const engine::Input& in);
    static bool touched(const engine::Input& in);
    void update() override;

private:
    void apply();
    double drivenFor_ = 0.0;
    float shown_ = 1.0f, applied_ = 1.0f;
    FadeGroup group_;
};

}  // namespace content::ui

// The countdown ring of the double-coins and respawn offers: one step a second adds 0.15 to a
// radial fill kept within 0 to 1, so an empty ring is full at the seventh step.
#pragma once
#include <algorithm>

#include "engine/ui/UI.h"

namespace game {

class RingStep {
public:
    static constexpr float kStep = 0.15f;
    explicit RingStep(engine::UIImage* image) : image_(image), fill_(image ? image->fillAmount : 0.0f) {}
    // The fill after this step. Without an image the ring still counts, so the offer still closes.
    float advance() {
        float now = image_ ? image_->fillAmount : fill_;
        fill_ = std::clamp(now + kStep, 0.0f, 1.0f);
        if (image_) image_->setFillAmount(fill_);
        return fill_;
    }

private:
    engine::UIImage* image_;
    float fill_;
};

}  // namespace game

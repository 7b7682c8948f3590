/*
 * Eases panels in and moves cards aside by offsetting them from a remembered resting place. Both
 * components record that place on their first run with a card, then set the offset from it afresh,
 * so the movement never accumulates.
 */
#include "content/ui/PanelEase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"

namespace content::ui {

void PanelEase::lateUpdate() {
    const std::uint64_t frame = time().frameCount;
    auto* rect = card ? card->getComponent<engine::RectTransform>() : nullptr;
    if (rect && !rested_) {
        restY_ = rect->offset.y;
        rested_ = true;
    }
    // Not run while hidden: a gap in the frames means the panel was shown again.
    if (frame != lastFrame_ + 1) since_ = 0.0;
    else since_ += time().unscaledDeltaTime;
    lastFrame_ = frame;
    const double t = std::clamp((since_ - holdSeconds) / std::max(fadeSeconds, 1e-6), 0.0, 1.0);
    const float was = shown_;
    // Cubic ease-out: halfway through the fade, 1 - 0.125 = 0.875 is shown, and a rise of 30
    // leaves the card 3.75 from rest.
    shown_ = static_cast<float>(1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t));
    // Must come before the first apply, while the elements still have their full alphas.
    if (group_.empty()) group_.collect(&gameObject());
    if (shown_ != was || since_ == 0.0) group_.apply(shown_);
    if (rect) rect->offset.y = restY_ + rise * (1.0f - shown_);
}

void StepAside::lateUpdate() {
    auto* rect = card ? card->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    if (!rested_) {
        rest_ = rect->offset;
        rested_ = true;
    }
    rect->offset = rest_ + (beside && beside->isLive() ? by : glm::vec2(0.0f));
}

PanelEase& easeIn(engine::GameObject& panel, engine::GameObject* card) {
    auto& e = panel.addComponent<PanelEase>();
    e.card = card;
    return e;
}

}  // namespace content::ui

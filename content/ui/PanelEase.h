// A panel that opens over a moment the player should see (a crash): each time it is shown, it
// stays clear for a breath and then fades in while its card rises the last few units, on real
// time. Only the look eases: the panel is live from its first frame and its buttons take taps
// where they stand, so what it decides and when stays exactly as before.
#pragma once
#include <cstdint>
#include <functional>

#include "content/ui/FadeGroup.h"
#include "engine/core/Component.h"

namespace content::ui {

class PanelEase : public engine::Component {
public:
    engine::GameObject* card = nullptr;  // the part that rises; the whole panel fades
    double holdSeconds = 0.15;
    double fadeSeconds = 0.4;
    float rise = 30.0f;  // canvas units
    // 0 while held clear, 1 once fully in.
    float shown() const { return shown_; }
    void lateUpdate() override;

private:
    FadeGroup group_;
    std::uint64_t lastFrame_ = 0;
    double since_ = 0.0;
    float shown_ = 0.0f;
    float restY_ = 0.0f;
    bool rested_ = false;
};

// Moves `card` aside by `by` while `beside` is live, and back once it is gone: a panel making
// room for another that opens next to it, so neither covers the other's words.
class StepAside : public engine::Component {
public:
    engine::GameObject* card = nullptr;
    engine::GameObject* beside = nullptr;
    glm::vec2 by{0.0f};
    void lateUpdate() override;

private:
    glm::vec2 rest_{0.0f};
    bool rested_ = false;
};

// Lets `panel` ease in as above; `card` is the dialog's card.
PanelEase& easeIn(engine::GameObject& panel, engine::GameObject* card);

}  // namespace content::ui

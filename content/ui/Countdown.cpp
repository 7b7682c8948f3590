/*
 * Builds a countdown inside a button from three stacked discs and keeps the number in its middle
 * current. The caller's routine advances the returned image's fill, and the counter on the track
 * reads that same fill every update, so the ring and the number cannot disagree. The time lives in
 * the fill alone.
 */
#include "content/ui/Countdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Translate.h"

namespace content::ui {

// At step 0.15 an empty fill gives 1 / 0.15 = 6.67, shown as 7; a fill of 0.9 gives 1.
int CountdownSeconds::secondsLeft(float fill, float step) {
    if (step <= 0.0f || fill >= 1.0f) return 0;
    // The slack keeps a fill of exactly n steps from reading one second more.
    return static_cast<int>(std::ceil((1.0f - std::max(fill, 0.0f)) / step - 1e-3f));
}

void CountdownSeconds::update() {
    if (!ring || !text) return;
    int left = secondsLeft(ring->fillAmount, step);
    // The text is translated and rewritten only when the whole second changes.
    if (left == shown_) return;
    shown_ = left;
    text->text = engine::trf("{1} s", {std::to_string(left)});
}

engine::UIImage* countdownRing(Scene& s, GameObject& button, glm::vec4 face, float step) {
    auto* box = button.getComponent<engine::RectTransform>();
    const float side = box->size.y - 14.0f;
    if (!button.children().empty())
        if (auto* cap = button.children()[0]->getComponent<engine::RectTransform>()) {
            // Moving by half of what the width loses keeps a centred caption's left edge still.
            cap->offset.x -= (side + 10.0f) * 0.5f;
            cap->size.x -= side + 10.0f;
        }
    // Light where time is left, the face's own darker shade where it has gone.
    GameObject& track = picture(s, &button, button.name + "Countdown", {at::right, {-8, 0}, {side, side}},
                                {.color = {1, 1, 1, 0.92f}, .radius = side * 0.5f});
    glm::vec4 gone{face.r * 0.55f, face.g * 0.55f, face.b * 0.55f, 1};
    GameObject& elapsed = picture(s, &track, button.name + "CountdownGone", {at::center, {0, 0}, {side, side}},
                                  {.color = gone, .radius = side * 0.5f});
    auto* ring = elapsed.getComponent<engine::UIImage>();
    ring->fill = engine::UIImage::Fill::Radial360;
    ring->fillAmount = 0.0f;
    // The hub is 14 units smaller, so a 7-unit band of ring shows around it.
    const float hub = side - 14.0f;
    GameObject& middle = picture(s, &track, button.name + "CountdownHub", {at::center, {0, 0}, {hub, hub}},
                                 {.color = face, .radius = hub * 0.5f});
    auto& secs = label(s, &middle, button.name + "Seconds", "", {at::center, {0, 0}, {hub, hub}},
                       {.color = inkOn(face), .fontSize = 24, .bold = true});
    auto& counter = track.addComponent<CountdownSeconds>();
    counter.ring = ring;
    counter.text = &secs;
    counter.step = step;
    // Fills the empty label at once; shown_ starts at -1, which no count equals.
    counter.update();
    return ring;
}

}  // namespace content::ui

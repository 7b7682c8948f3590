/*
 * Runs overlays that hide their own object when their time is up. A notice compares the unscaled
 * clock with its start; the scene fade instead adds up capped frame times.
 */
#include "content/ui/Flash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content::ui {

void Flash::show(const std::string& message) {
    if (text) text->text = message;
    shownAt_ = time().unscaledTime;
    gameObject().setActive(true);
}

void Flash::update() {
    if (time().unscaledTime - shownAt_ >= seconds) gameObject().setActive(false);
}

}  // namespace content::ui

namespace content::ui {

void SceneFade::update() {
    // A load's long first frame must not use the fade up before anyone saw it.
    shownFor_ += std::min(time().unscaledDeltaTime, 1.0 / 30.0);
    // Halfway through `seconds` the alpha is 0.5. A zero or negative duration avoids the division
    // and hides the veil on its first update.
    float a = seconds > 0 ? static_cast<float>(1.0 - shownFor_ / seconds) : 0.0f;
    if (auto* img = gameObject().getComponent<engine::UIImage>()) img->color.a = std::max(a, 0.0f);
    if (a <= 0.0f) gameObject().setActive(false);
}

void addSceneFade(Scene& s) {
    GameObject& root = canvas(s, "SceneFade", 900);
    GameObject& veil = fill(s, &root, "SceneFadeVeil", {.color = palette::night, .blocks = false});
    veil.addComponent<SceneFade>();
}

}  // namespace content::ui

/*
 * Builds a rounded track with a coloured fill inside it, and widens the fill on each update in
 * proportion to the time the bar has been on show.
 */
#include "content/ui/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content::ui {

void ProgressBar::update() {
    auto frame = time().frameCount;
    // A gap in the frame count means update() did not run while the bar was hidden, so no reset
    // call is needed.
    if (frame != lastFrame_ + 1) shownFor_ = 0.0;  // shown again since it last ran
    else shownFor_ += time().deltaTime;
    lastFrame_ = frame;
    progress_ = seconds > 0 ? static_cast<float>(std::clamp(shownFor_ / seconds, 0.0, 1.0)) : 1.0f;
    if (auto* r = fill ? fill->getComponent<engine::RectTransform>() : nullptr) r->size.x = width * progress_;
}

ProgressBar& progressBar(Scene& s, GameObject* parent, const std::string& name, Place p, double seconds,
                         glm::vec4 ink) {
    float r = p.size.y * 0.5f;
    GameObject& track = picture(s, parent, name, p, {.color = {1, 1, 1, 0.18f}, .radius = r});
    const float inset = 3.0f;
    glm::vec2 inner = p.size - glm::vec2(2 * inset);
    // Starts at zero width on the left edge; a 300x20 track gives a full fill of 294x14.
    GameObject& fill = picture(s, &track, name + "Fill", {at::left, {inset, 0}, {0, inner.y}},
                               {.color = ink, .radius = inner.y * 0.5f});
    auto& bar = track.addComponent<ProgressBar>();
    bar.fill = &fill;
    bar.width = inner.x;
    bar.seconds = seconds;
    return bar;
}

}  // namespace content::ui

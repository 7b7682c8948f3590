// A loading bar: a track whose fill grows over the wait its panel holds.
#pragma once
#include <cstdint>

#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

// On the track. Counts game time, as the waits it shows do, from the frame it is shown; shown
// again later, it starts over.
class ProgressBar : public engine::Component {
public:
    GameObject* fill = nullptr;
    float width = 0.0f;  // of the fill when full
    double seconds = 1.0;
    float progress() const { return progress_; }
    void update() override;

private:
    std::uint64_t lastFrame_ = 0;
    double shownFor_ = 0.0;
    float progress_ = 0.0f;
};

// A track `size` at `p` under `parent`, filled in `ink`, full after `seconds`.
ProgressBar& progressBar(Scene& s, GameObject* parent, const std::string& name, Place p, double seconds, glm::vec4 ink);

}  // namespace content::ui

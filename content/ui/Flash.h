// A notice that shows for a while and then hides itself: hints and refusals.
#pragma once
#include <string>

#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

// On the notice's own object; counts real time so a stopped game still reads its hints.
class Flash : public engine::Component {
public:
    engine::UIText* text = nullptr;
    double seconds = 2.5;
    // Shows the notice with `message` from now, restarting the count if it is already up.
    void show(const std::string& message);
    void update() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace content::ui

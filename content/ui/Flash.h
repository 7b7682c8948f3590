// Notices that come and go by themselves: a hint that shows for a while, the fade over a new scene.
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

namespace content::ui {

// Over a freshly loaded scene: starts dark and clears within `seconds`, so one screen gives way
// to the next instead of cutting. Never takes a tap.
class SceneFade : public engine::Component {
public:
    double seconds = 0.35;
    void update() override;

private:
    double shownFor_ = 0.0;
};

// Adds the fade on its own canvas above the scene's screens (adverts stay above it).
void addSceneFade(Scene& s);

}  // namespace content::ui

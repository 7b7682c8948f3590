// The destination display on the front of every bus: the name of the next station on the
// route, painted afresh whenever the route moves on a stage.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "engine/core/Component.h"
#include "engine/render/Render.h"

namespace content::world {

class DestinationDisplay : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Texture>> boards;  // one per bus model

    // What to show while each stage is the current one: the first station from it on. Past the
    // last station the display keeps the final stop's name.
    void follow(const LevelFile& level);
    const std::string& shown() const { return shown_; }

    void start() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
    std::vector<std::string> names_;
    std::string shown_;
    int stage_ = -1;
};

}  // namespace content::world

#include "content/world/DestinationDisplay.h"

#include <algorithm>

#include "content/world/BusModels.h"
#include "engine/ui/Translate.h"
#include "game/passengers/activeArrow.h"

namespace content::world {

void DestinationDisplay::follow(const LevelFile& level) {
    names_.assign(level.stages.size(), "");
    std::string next;
    for (std::size_t k = level.stages.size(); k-- > 0;) {
        if (level.stages[k].kind == StageKind::Station) next = level.stages[k].name;
        names_[k] = next;
    }
    stage_ = -1;
}

void DestinationDisplay::refresh() {
    if (names_.empty()) return;
    int stage = std::clamp(game::activeArrow::cubeIndex, 0, int(names_.size()) - 1);
    if (stage == stage_) return;
    stage_ = stage;
    // A route that ends in checkpoints still names the stop it last served.
    if (!names_[std::size_t(stage)].empty() || shown_.empty()) shown_ = names_[std::size_t(stage)];
    // Painted in the language in use, like any shown text; a name without a translation stays as it is.
    const std::string& words = engine::tr(shown_);
    for (const auto& b : boards)
        if (b) paintDestination(*b, words);
}

}  // namespace content::world

// Opening a cross-promotion store page; shared by the banner and the one-button components.
#pragma once
#include <string>

#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/shared/Common.h"

namespace game {

// Opens at once, without a reachability test: the browser or store app says so when offline.
inline void openPromo(const Component& c, const std::string& url) {
    if (auto& open = c.engine().platform().openUrl) open(url);
}

}  // namespace game

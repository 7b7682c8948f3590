// Sharing in a browser: the system share sheet with the picture where the browser has one
// (Web Share API with files), else a download of the picture.
#pragma once
#include "game/services/share/ShareService.h"

namespace app::web {

class BrowserShare final : public game::ShareService {
public:
    bool share(const game::ShareRequest& request, engine::Scene& scene) override;
};

}  // namespace app::web

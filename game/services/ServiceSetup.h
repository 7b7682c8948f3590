// Makes the outside services of one run and installs them in game::Services: the settings from
// their file, the analytics sink in the data folder, and the desktop or the scripted adverts.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "game/services/analytics/Analytics.h"
#include "game/services/settings/Settings.h"

namespace engine {
class Engine;
}

namespace game {

class BannerAdSdk;
class VideoAdService;
class ShareService;
class GameTranslator;

enum class AdvertKind { Desktop, Scripted };

struct ServiceOptions {
    std::filesystem::path settingsFile;  // its messages go to stderr; a missing file means defaults
    std::filesystem::path dataDir;       // events.jsonl is appended here
    AdvertKind adverts = AdvertKind::Desktop;
    // Where the compiled catalogues are looked for, first to last; the build tree's come last.
    std::vector<std::filesystem::path> localeDirs = {};
};

// Owns what it installed; destroying it empties game::Services again.
class InstalledServices {
public:
    ~InstalledServices();
    GameSettings settings;
    std::unique_ptr<Analytics> analytics;
    std::shared_ptr<BannerAdSdk> banners;
    std::shared_ptr<VideoAdService> video;
    std::unique_ptr<ShareService> share;
    std::unique_ptr<GameTranslator> translator;
};

std::unique_ptr<InstalledServices> installServices(engine::Engine& engine, const ServiceOptions& options);

}  // namespace game

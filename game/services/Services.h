// The outside services the game's components reach. The app (or a test) installs them at
// start-up; components must cope with a missing one (nothing happens).
#pragma once

namespace game {

class Analytics;
struct GameSettings;
class BannerAdSdk;
class VideoAdService;
class ShareService;

struct Services {
    inline static Analytics* analytics = nullptr;
    inline static const GameSettings* settings = nullptr;
    inline static BannerAdSdk* banners = nullptr;
    inline static VideoAdService* video = nullptr;
    inline static ShareService* share = nullptr;
};

// The settings in force: the installed ones, or the built-in defaults.
const GameSettings& settings();

}  // namespace game

// The game's settings: advert ids, store and web links, graphics, sound and steering. Shipped as content/settings.toml and
// overridable with --settings FILE; every entry has a built-in default.
#pragma once
#include <string>

namespace game {

struct GameSettings {
    // Advert ids
    std::string appID = "quorvant-desktop-app";
    std::string bannerID = "quorvant-desktop-banner";
    std::string interstitialID = "quorvant-desktop-interstitial";
    std::string reelcastAdID = "quorvant-desktop-video";
    // Desktop advert behaviour
    bool bannersFill = true;
    bool interstitialFills = true;
    bool videoFills = true;
    bool rewardedFills = true;
    double adLoadDelay = 1.0;      // seconds until a requested advert has loaded
    double videoLength = 5.0;      // seconds a desktop video runs before it finishes by itself
    std::string network = "auto";  // "auto" (the real interfaces), "online" or "offline"
    // Links
    std::string storeLink = "https://example.org/quorvant";
    std::string privacyPolicyLink = "https://example.org/quorvant/privacy";
    std::string moreGamesLink = "https://example.org/quorvant/games";
    // Cross-promotion: one address per placement and action.
    std::string bannerPromoOne = "https://example.org/games/one?from=banner";
    std::string bannerPromoTwo = "https://example.org/games/two?from=banner";
    std::string bannerPromoThree = "https://example.org/games/three?from=banner";
    std::string bannerPromoFour = "https://example.org/games/four?from=banner";
    std::string completePromoOne = "https://example.org/games/one?from=complete";
    std::string failPromoTwo = "https://example.org/games/two?from=fail";
    std::string pausePromoThree = "https://example.org/games/three?from=pause";
    std::string settingsPromoFive = "https://example.org/games/five?from=settings";
    // Graphics: what the settings panel starts from (the player's choice there is saved).
    std::string quality = "auto";  // "auto" (low on a software renderer, else high), "low", "medium", "high"
    double frameCap = 60;          // frames per second where the display cannot pace them: 30 or 60
    // Sound and steering the player starts with (their own choices are saved).
    double musicVolume = 1.0;              // 0 … 1
    double effectsVolume = 1.0;            // 0 … 1
    double steerSensitivityButtons = 1.0;  // 0.25 … 3: how fast held buttons and keys turn the wheel
    double steerSensitivityWheel = 1.0;    // 0.25 … 3: lock per turn of the on-screen wheel
    double steerSensitivityTilt = 1.0;     // 0.25 … 3: lock per degree of tilt
    double tiltDeadZone = 0.05;            // 0 … 0.5 of a full tilt that steers nothing
    // Passenger comfort: accelerations of the bus body a standing passenger rides out or not.
    double comfortableAccel = 1.5;  // m/s²: below it the comfort meter recovers
    double harshAccel = 3.0;        // m/s²: past it passengers lose their balance
    double comfortDrain = 0.1;      // of the meter per second at the harsh acceleration
    double comfortRecover = 0.05;   // of the meter per second while driving smoothly
    double comfortLine = 0.5;       // 0 … 1: the comfort star needs the meter above it all run
};

}  // namespace game

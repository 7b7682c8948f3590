// Every saved key the game reads or writes, spelled once.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace game::keys {

// Economy and progress
inline constexpr const char* Coins = "Coins";
// A balance after a reward or a price: held within 0 … 2^31 − 1 however large the stored value.
inline int coinsAfter(int balance, long long change) { return engine::saturatingAdd(balance, change, 0, INT32_MAX); }
inline std::string level(int n) { return "Level" + std::to_string(n); }  // "Level1" … "Level20": 1 = completed
// A level's rating: the most stars won (1 … 3) and the shortest winning time, in tenths of a second.
inline std::string stars(int n) { return "Stars" + std::to_string(n); }  // "Stars1" … "Stars20"
inline std::string best(int n) { return "Best" + std::to_string(n); }    // "Best1" … "Best20": 1 … 9000

// Garage (bus n = bus index + 1)
inline constexpr const char* Bus = "Bus";                                       // bus index 0 … 3
inline std::string busOwned(int n) { return "Bus" + std::to_string(n); }        // "Bus2" … "Bus4": 1 = owned
inline std::string busPaint(int n) { return "Bus" + std::to_string(n) + "T"; }  // "Bus1T" … "Bus4T": scheme 1 … 3
inline std::string textureIndex(int n) { return "textureB" + std::to_string(n); }  // 0 … 2
inline std::string paintOwned(int n, int scheme) {                                 // "B1T2" … "B4T3": 1 = owned
    return "B" + std::to_string(n) + "T" + std::to_string(scheme);
}
inline constexpr const char* Tyre = "Tyre";     // tyre set 1 … 3, one value for all buses
inline std::string tyreOwned(int n, int set) {  // "B1Tyre2" holds 2, "B1Tyre3" holds 3
    return "B" + std::to_string(n) + "Tyre" + std::to_string(set);
}
inline constexpr const char* tyreB1 = "tyreB1";  // bus 1 only: 0 after set 1 chosen, 3 after set 3 bought

// Settings
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* SoundOff = "SoundOff";
inline constexpr const char* Tilt = "Tilt";
inline constexpr const char* Btn = "Btn";
inline constexpr const char* Wheel = "Wheel";
inline constexpr const char* Mode = "Mode";  // 0 … 5
// The weathers a stored "Mode" names; any other value is clear.
inline constexpr int ModeClear = 0;
inline constexpr int ModeRain = 4;
inline constexpr int ModeSnow = 5;
// The window's graphics as chosen in the settings panel; 0 (never chosen) or out of range means
// the settings file's value.
inline constexpr const char* Quality = "Quality";    // 1 auto, 2 low, 3 medium, 4 high
inline constexpr const char* FrameCap = "FrameCap";  // 30 or 60 frames per second
// Sound and steering as the player set them, stored as a percentage plus one so that 0 still
// means never set; that or a value out of its range means the settings file's value.
inline constexpr const char* MusicVolume = "MusicVolume";      // 0 … 100 %
inline constexpr const char* EffectsVolume = "EffectsVolume";  // 0 … 100 %
inline constexpr const char* SteerButtons = "SteerBtn";        // 25 … 300 %
inline constexpr const char* SteerWheel = "SteerWheel";        // 25 … 300 %
inline constexpr const char* SteerTilt = "SteerTilt";          // 25 … 300 %
inline constexpr const char* TiltDeadZone = "TiltDeadZone";    // 0 … 50 % of a full tilt
inline constexpr const char* ChaseDistance = "ChaseDistance";  // 50 … 200 % of the bus's own
// Choices stored as the choice's number; 0 (never chosen) or out of range means the default.
inline constexpr const char* Units = "Units";        // 1 km/h (default), 2 mph
inline constexpr const char* MapView = "MapView";    // 1 north-up (default), 2 heading-up
inline constexpr const char* Ghost = "Ghost";        // 1 on (default), 2 off: the best run's ghost bus
inline constexpr const char* Language = "Language";  // 1 English, 2 German, 3 French; default: the system's
// The percentage under `key` when one was set within lo … hi.
std::optional<int> storedPercent(const engine::PrefsStore& prefs, const char* key, int lo, int hi);
void storePercent(engine::PrefsStore& prefs, const char* key, int percent);

// Menu state
inline constexpr const char* startGamechck = "startGamechck";
inline constexpr const char* interact = "interact";

inline constexpr int kBusCount = 4;

// "Bus" as an index into per-bus lists: a stored value outside 0 … 3 plays as bus 0.
int busIndex(const engine::PrefsStore& prefs);
// A name this game stores: a rescue of a damaged file keeps only these.
bool isKnown(const std::string& key);
// Any 0-based index into a list of `count` entries: out of range reads as 0.
inline int clampIndex(int i, int count) { return i >= 0 && i < count ? i : 0; }

}  // namespace game::keys

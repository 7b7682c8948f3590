// Sound volumes and steering feel: the player's saved choice when there is one, else the
// settings file's.
#pragma once
#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
}

namespace game {

struct GameSettings;

enum class SteerSource { Buttons, Wheel, Tilt };

float chosenMusicVolume(const engine::PrefsStore& prefs, const GameSettings& settings);                      // 0 … 1
float chosenEffectsVolume(const engine::PrefsStore& prefs, const GameSettings& settings);                    // 0 … 1
float chosenSteerSensitivity(const engine::PrefsStore& prefs, const GameSettings& settings, SteerSource s);  // 0.25 … 3
float chosenTiltDeadZone(const engine::PrefsStore& prefs, const GameSettings& settings);  // 0 … 0.5

// The chase camera's distance as a share of the bus's own: 0.5 … 2, 1 when never chosen.
float chosenChaseDistance(const engine::PrefsStore& prefs);
void chooseChaseDistance(engine::PrefsStore& prefs, float share);

enum class SpeedUnits { Kmh, Mph };
SpeedUnits chosenUnits(const engine::PrefsStore& prefs);  // km/h unless mph was chosen
void chooseUnits(engine::PrefsStore& prefs, SpeedUnits units);
const char* unitsCaption(SpeedUnits units);  // "km/h", "mph"

// "" to follow the system's locale, else "en", "de" or "fr".
std::string chosenLanguage(const engine::PrefsStore& prefs);
// Anything but those three codes goes back to following the system.
void chooseLanguage(engine::PrefsStore& prefs, std::string_view code);
// The language shown: the saved choice, else the system's, else "en".
std::string shownLanguage(const engine::PrefsStore& prefs);
// The system's from the environment's values as the C library reads them (a null or empty one
// is unset): LANGUAGE, a colon-separated list whose first known language wins, then the first
// set of LC_ALL, LC_MESSAGES and LANG. "en" when none names a language we have.
std::string systemLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// For the settings panel's sliders : saved as whole percentages,
// clamped to each setting's range.
void chooseMusicVolume(engine::PrefsStore& prefs, float volume);
void chooseEffectsVolume(engine::PrefsStore& prefs, float volume);
void chooseSteerSensitivity(engine::PrefsStore& prefs, SteerSource s, float sensitivity);
void chooseTiltDeadZone(engine::PrefsStore& prefs, float share);

}  // namespace game

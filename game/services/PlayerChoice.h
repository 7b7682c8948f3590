// Sound volumes and steering feel: the player's saved choice when there is one, else the
// settings file's.
#pragma once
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

// For the settings panel's sliders (still to be placed there): saved as whole percentages,
// clamped to each setting's range.
void chooseMusicVolume(engine::PrefsStore& prefs, float volume);
void chooseEffectsVolume(engine::PrefsStore& prefs, float volume);
void chooseSteerSensitivity(engine::PrefsStore& prefs, SteerSource s, float sensitivity);
void chooseTiltDeadZone(engine::PrefsStore& prefs, float share);

// Numbered as they are saved under "Language".
enum class Language { English = 1, German = 2, French = 3 };

// The saved choice, else the system's (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), else English.
Language chosenLanguage(const engine::PrefsStore& prefs);
void chooseLanguage(engine::PrefsStore& prefs, Language language);
// From environment values as the C library reads them; a null or empty one is unset. LANGUAGE
// is a colon-separated list whose first known language wins, as gettext's own lookup does.
Language systemLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
// "en", "de", "fr": the catalogue's folder name.
std::string_view languageCode(Language language);

}  // namespace game

// Sound volumes and steering feel: the player's saved choice when there is one, else the
// settings file's.
#pragma once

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

}  // namespace game

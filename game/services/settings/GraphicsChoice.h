// The window's quality and frame cap: the player's choice from the settings panel when there
// is one, else the settings file's.
#pragma once
#include <string>

#include "engine/render/RenderQuality.h"

namespace engine {
class PrefsStore;
}

namespace game {

struct GameSettings;

engine::Quality chosenQuality(const engine::PrefsStore& prefs, const GameSettings& settings);
int chosenFrameCap(const engine::PrefsStore& prefs, const GameSettings& settings);

// The settings panel's buttons: the next choice in turn, saved, and the caption to show.
void cycleQuality(engine::PrefsStore& prefs, const GameSettings& settings);
void cycleFrameCap(engine::PrefsStore& prefs, const GameSettings& settings);
std::string qualityCaption(const engine::PrefsStore& prefs, const GameSettings& settings);
std::string frameCapCaption(const engine::PrefsStore& prefs, const GameSettings& settings);

}  // namespace game

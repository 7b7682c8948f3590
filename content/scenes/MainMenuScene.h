// The menu scene "MainMenu": main menu, garage with its turntable and shop, and level selection.
#pragma once
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kMainMenuScene = "MainMenu";

// The order of the level buttons: the two level scenes alternate (1, 11, 2, 12, … 10, 20).
int levelOfSlot(int slot);  // slot 1 … 20

// Registers "MainMenu". With `printEvents` the scene reports the player's way through it on stdout.
void registerMainMenuScene(engine::Engine& engine, bool printEvents);

}  // namespace content

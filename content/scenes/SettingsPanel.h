// The main menu's settings panel: sound, steering, graphics and the player's other choices.
#pragma once
#include "engine/core/Scene.h"

namespace game {
class MainMenu;
}

namespace content {

// Builds the panel hidden under `overlays` and hands its buttons to the main menu.
void buildSettingsPanel(engine::Scene& s, game::MainMenu& mm, engine::GameObject& overlays);

}  // namespace content

// One level's set-up, under its root: the world its file describes and every component wired to
// it as the file says (clock and outcome, stations and passengers, traffic, warnings, respawns,
// barriers, the driving HUD, the rating and the ghost).
#pragma once
#include "content/levels/LevelFile.h"
#include "content/scenes/LevelRig.h"
#include "content/scenes/LevelScenes.h"

namespace content::level {

void buildSetup(engine::Scene& s, const LevelFile& lf, GameObject& root, SharedRig& rig, const LevelSceneOptions& opt);

}  // namespace content::level

// F9 saves a screenshot in every scene the game plays, menus and demos as well as levels.
#pragma once
#include "engine/core/Scene.h"
#include "game/outreach/TakeScreenshot.h"

namespace content {

inline void addScreenshotKey(engine::Scene& s) { s.create("ScreenshotKey").addComponent<game::TakeScreenshot>(); }

}  // namespace content

// The headless runner's built-in level: a bus on a start marker and a 75 s countdown.
#pragma once
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kDemoScene = "Demo";

// Registers "Demo". With `printEvents` the scene reports what happens on stdout.
void registerDemoScene(engine::Engine& engine, bool printEvents);
// Sky, sun, a grass plane and a straight road along +Z from the origin: the built-in scenes' world.
void buildDemoGround(engine::Scene& s);

}  // namespace content

// The headless runner's built-in level: a bus on a start marker and a 75 s countdown.
#pragma once
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kDemoScene = "Demo";

// Registers "Demo". With `printEvents` the scene reports what happens on stdout.
void registerDemoScene(engine::Engine& engine, bool printEvents);

}  // namespace content

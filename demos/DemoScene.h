// The headless runner's built-in level: a bus on a start marker and a 75 s countdown.
#pragma once
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kDemoScene = "Demo";

// Registers "Demo". With `printEvents` the scene reports what happens on stdout.
void registerDemoScene(engine::Engine& engine, bool printEvents);
// Sky, sun, a grass plane and a straight road along +Z from the origin: the built-in scenes' world.
// Sky, sun, a flat ground with its collider and a straight road along +Z.
struct DemoGround {
    float size = 400.0f;
    float roadWidth = 10.0f, roadLength = 300.0f, roadCentreZ = 100.0f;
};
void buildDemoGround(engine::Scene& s, const DemoGround& ground = {});

}  // namespace content

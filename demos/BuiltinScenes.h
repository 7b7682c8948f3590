// Scenes the headless runner can play without level files (--scene NAME).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

// Registers every built-in scene; with `printEvents` they report what happens on stdout.
void registerBuiltinScenes(engine::Engine& engine, bool printEvents);
std::vector<std::string> builtinSceneNames(const engine::Engine& engine);

// One per subsystem, each in its own file under scenes/demo/.
void registerDrivingDemo(engine::Engine& engine, bool printEvents);   // "DemoDrive"
void registerCrashDemo(engine::Engine& engine, bool printEvents);     // "DemoCrash"
void registerStationsDemo(engine::Engine& engine, bool printEvents);  // "DemoStations"
void registerTrafficDemo(engine::Engine& engine, bool printEvents);   // "DemoTraffic"

}  // namespace content

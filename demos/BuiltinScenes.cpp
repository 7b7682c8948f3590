/*
 * Registers the built-in demo scenes with the engine, one call each, and reports which of their
 * names the engine knows.
 */
#include "demos/BuiltinScenes.h"

#include "demos/DemoScene.h"

namespace content {

void registerBuiltinScenes(engine::Engine& engine, bool printEvents) {
    registerDemoScene(engine, printEvents);
    registerDrivingDemo(engine, printEvents);
    registerCrashDemo(engine, printEvents);
    registerStationsDemo(engine, printEvents);
    registerTrafficDemo(engine, printEvents);
}

std::vector<std::string> builtinSceneNames(const engine::Engine& engine) {
    std::vector<std::string> names;
    // Listed in a fixed order; a newly registered scene needs its name added here to be reported.
    for (const char* n : {"Demo", "DemoDrive", "DemoCrash", "DemoStations", "DemoTraffic"})
        if (engine.hasScene(n)) names.push_back(n);
    return names;
}

}  // namespace content

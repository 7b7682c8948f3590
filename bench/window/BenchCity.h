// A level-sized scene for the window benchmark: roads, kerbs, buildings, trees, water, traffic,
// pedestrians, a bus on a scripted drive round the block and a HUD.
#pragma once
#include "engine/core/Scene.h"

namespace bench {

inline constexpr const char* kBenchCity = "BenchCity";

struct CityStats {
    int objects = 0, renderers = 0, movers = 0, uiElements = 0;
};

// Builds the scene; the bus laps the ring road at a steady pace, the same on every run.
CityStats buildCity(engine::Scene& s);

}  // namespace bench

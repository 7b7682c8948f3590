// Drawn bodies of the scripted traffic and the trains: a few kinds of car, a van, a lorry, and
// a locomotive pulling carriages. The solid bodies and crash volumes are the caller's.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "content/levels/LevelFile.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace content::world {

enum class CarBody { Hatchback, Saloon, Estate, Van, Lorry };

// The body kinds a vehicle kind may be drawn as; `variant` picks among them.
CarBody carBody(VehicleKind kind, int variant);

// Under `v` (local +Z forward, origin on the road): the painted body as its first child (the
// traffic bob moves it), glass, lamps and four rolling wheels (still, when `parked`). Fits inside `size`.
void drawVehicle(engine::Scene& s, engine::GameObject& v, CarBody body, glm::vec3 size, glm::vec4 paint,
                 bool parked = false);

// A locomotive and `cars - 1` carriages of `carLength` along -Z from the front of the train,
// `gap` apart, centred on `train`; wheels that roll with the run.
void drawTrain(engine::Scene& s, engine::GameObject& train, int cars, float carLength, float gap);

}  // namespace content::world

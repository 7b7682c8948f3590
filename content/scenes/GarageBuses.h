// The garage's turntable buses: the road's own models, with what only matters on the road left off.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/frontend/Outfit.h"

namespace content {

struct DisplayBus {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;      // its material is the paint
    std::vector<engine::GameObject*> doors;  // two, painted with the body
    std::vector<engine::GameObject*> tyres;
    game::MaterialList paints;  // schemes 1, 2, 3
};

inline constexpr int kDisplayBusCount = 4;

// Bus index 0 … 3, the same model the level drives, fitted with tyre set 1.
DisplayBus buildDisplayBus(engine::Scene& s, int index, engine::GameObject* parent, const game::MaterialList& tyreSets);
const char* displayBusName(int index);
// Tyre sets 1, 2, 3, as the level fits them.
game::MaterialList displayTyreSets();

// The showroom round the turntable: tiled floor, panelled walls, lamps that bring out the paint.
void buildShowroom(engine::Scene& s, engine::GameObject& root);

}  // namespace content

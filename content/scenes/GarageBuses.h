// The garage's four display buses: turntable models with paintable bodies and doors and fit-able tyres.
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

// Bus index 0 … 3: city bus, coach, double-decker, school bus with a bonnet.
DisplayBus buildDisplayBus(engine::Scene& s, int index, engine::GameObject* parent,
                           const std::shared_ptr<engine::Material>& tyreSet);
const char* displayBusName(int index);
// Tyre sets 1, 2, 3: standard, sport, winter.
game::MaterialList displayTyreSets();

}  // namespace content

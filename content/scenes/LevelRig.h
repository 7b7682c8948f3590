// The rig every level set-up of a level scene shares: the HUD and panels, the chase camera, and
// the four buses with their vehicle controllers, crash detectors and cameras.
#pragma once
#include <functional>
#include <vector>

#include "content/hud/LevelHud.h"
#include "content/world/BusModels.h"

namespace content::level {

using engine::GameObject;

struct SharedRig {
    LevelHud hud;
    GameObject* chase = nullptr;
    std::vector<world::BusParts> buses;
    std::vector<GameObject*> roots, doorCams, sideCams, frontCams, subCams, particles, doorPoints;
};

SharedRig buildRig(engine::Scene& s);

// Gives a button its action; a missing button (a HUD built without it) is passed over.
inline void onClick(GameObject* g, std::function<void()> fn) {
    if (!g) return;
    if (auto* b = g->getComponent<engine::UIButton>()) b->onClick = std::move(fn);
}

}  // namespace content::level

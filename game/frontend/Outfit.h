// Shared by the garage and the level loader: putting paint and tyre materials on bus models,
// and the colours the front end uses to mark choices.
#pragma once
#include <memory>

#include "game/shared/Common.h"

namespace game {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

// Entry i of a material list, or null when the list is too short.
inline std::shared_ptr<engine::Material> materialAt(const MaterialList& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

// Swaps the object's render material and nothing else. A missing object, renderer or material
// leaves the model as it is, so a short scene list never blanks a bus.
inline void repaint(GameObject* g, const std::shared_ptr<engine::Material>& m) {
    if (!g || !m) return;
    if (auto* r = g->getComponent<engine::MeshRenderer>()) r->material = m;
}
inline void repaintAll(const std::vector<GameObject*>& list, const std::shared_ptr<engine::Material>& m) {
    for (auto* g : list) repaint(g, m);
}

// One accent marks whatever is chosen on every screen (a control mode, a weather, a tab); the
// choices not taken wear a soft grey-blue. Plain grey is for what cannot be used.
inline constexpr glm::vec4 kChosen{1.0f, 0.78f, 0.15f, 1.0f};
inline constexpr glm::vec4 kNotChosen{0.62f, 0.68f, 0.78f, 1.0f};
inline constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The prepared widget animation on an object; a missing one is simply not played.
inline void playTween(GameObject* g) {
    if (auto* t = g ? g->getComponent<engine::TweenPlayer>() : nullptr) t->play();
}
inline void pauseTween(GameObject* g) {
    if (auto* t = g ? g->getComponent<engine::TweenPlayer>() : nullptr) t->pause();
}
inline void restartTween(GameObject* g) {
    if (auto* t = g ? g->getComponent<engine::TweenPlayer>() : nullptr) t->restart();
}

}  // namespace game

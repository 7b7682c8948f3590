// What every game component uses from the engine.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/shared/SavedKeys.h"

namespace game {

using engine::Component;
using engine::GameObject;
using engine::Routine;

// Null-tolerant show/hide: scene references are set by the builders, but a missing one must
// never take the game down.
inline void show(GameObject* g) {
    if (g) g->setActive(true);
}
inline void hide(GameObject* g) {
    if (g) g->setActive(false);
}
inline void setShown(GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}
inline void showAll(const std::vector<GameObject*>& list) {
    for (auto* g : list) show(g);
}
inline void hideAll(const std::vector<GameObject*>& list) {
    for (auto* g : list) hide(g);
}
// Element i of a scene list, or null when the list is too short.
template <class T>
T* at(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}
// Components publish themselves in a static `instance` for the rest of the scene to reach.
// Every publisher withdraws in onDestroy, so no later scene reaches a destroyed component (a
// newer publisher of the same kind keeps its place).
template <class T>
void publish(T*& slot, T* self) {
    slot = self;
}
template <class T>
void withdraw(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
}

inline void setText(engine::UIText* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace game

// What every game component uses from the engine.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/shared/Flags.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/shared/SavedKeys.h"

namespace game {

using engine::Component;
using engine::GameObject;
using engine::Routine;

// Null-tolerant show/hide: scene references are set by the builders, but a missing one must
// never take the game down. Debug builds and tests report each calling place once (wiringFault).
inline void show(GameObject* g, engine::log::Where where = engine::log::Where::here()) {
    if (g) g->setActive(true);
    else engine::log::wiringFault("show() of a missing object", where);
}
inline void hide(GameObject* g, engine::log::Where where = engine::log::Where::here()) {
    if (g) g->setActive(false);
    else engine::log::wiringFault("hide() of a missing object", where);
}
inline void setShown(GameObject* g, bool shown, engine::log::Where where = engine::log::Where::here()) {
    if (g) g->setActive(shown);
    else engine::log::wiringFault("setShown() of a missing object", where);
}
inline void showAll(const std::vector<GameObject*>& list, engine::log::Where where = engine::log::Where::here()) {
    for (auto* g : list) show(g, where);
}
inline void hideAll(const std::vector<GameObject*>& list, engine::log::Where where = engine::log::Where::here()) {
    for (auto* g : list) hide(g, where);
}
// Colours the object's image; an object without one (or none at all) keeps its look.
inline void tint(GameObject* g, const glm::vec4& c) {
    if (auto* img = g ? g->getComponent<engine::UIImage>() : nullptr) img->color = c;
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

inline void setText(engine::UIText* t, const std::string& s, engine::log::Where where = engine::log::Where::here()) {
    if (t) t->text = s;
    else engine::log::wiringFault("setText() on a missing label", where);
}

}  // namespace game

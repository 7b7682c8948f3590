/*
 * Turns key and pointer changes into per-frame state, and maps keys to and from names. beginFrame
 * must precede the frame's setKey and pointer calls, since it wipes the edges and events they
 * gather; held state carries over.
 */
#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr const char* kNames[] = {"Left",  "Right", "Up",     "Down",    "W",        "A",     "S",      "D",
                                  "Space", "C",     "Escape", "F9",      "Enter",    "P",     "F3",     "Q",
                                  "E",     "H",     "T",      "PadLeft", "PadRight", "PadUp", "PadDown"};
// Checks the count only: names listed out of Key's order would still compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(Key::Count));
}  // namespace

const char* keyName(Key k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < static_cast<int>(Key::Count) ? kNames[i] : "?";
}

bool keyFromName(const std::string& name, Key& out) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (name == kNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    events_.clear();
}

void Input::setKey(Key k, bool d) {
    int i = idx(k);
    // An edge needs a change of state, so a repeated down adds none; press and release within one
    // frame leave both edges set.
    if (d && !held_[i]) down_[i] = true;
    if (!d && held_[i]) up_[i] = true;
    held_[i] = d;
}

void Input::pointer(PointerEvent::Type type, glm::vec2 pos, int id) {
    events_.push_back({type, pos, id});
    pointerPos_ = pos;
    if (id > 0) touchScreen = true;
    if (type == PointerEvent::Type::Down) pointerHeld_ = true;
    if (type == PointerEvent::Type::Up) pointerHeld_ = false;
}

}  // namespace engine

#include "game/play/WarningScript.h"

#include <algorithm>

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"

namespace game {

void WarningScript::awake() { publish(instance, this); }

void WarningScript::onDestroy() { withdraw(instance, this); }

// Each of the bus's volumes enters and leaves on its own: the panel goes with the last one out.
void WarningScript::onTriggerEnter(engine::Collider& other) {
    if (bodyObject(other).tag != tags::Player) return;
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) inside_.push_back(&other);
    showWarning(true);
}

void WarningScript::onTriggerExit(engine::Collider& other) {
    if (bodyObject(other).tag != tags::Player) return;
    std::erase(inside_, &other);
    if (inside_.empty()) showWarning(false);
}

void WarningScript::showWarning(bool shown) {
    setShown(warningPannel, shown);
    const auto& children = gameObject().children();
    // The marker is optional: without a child, or a mesh on the first one, only the panel changes.
    if (children.empty()) return;
    if (auto* marker = children.front()->getComponent<engine::MeshRenderer>()) marker->enabled = shown;
}

}  // namespace game

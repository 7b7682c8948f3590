/*
 * Entering and leaving the volume both go through showWarning, which switches panel and marker
 * together for player bodies.
 */
#include "game/play/WarningScript.h"

#include "game/shared/Colliders.h"

namespace game {

void WarningScript::awake() { publish(instance, this); }

void WarningScript::onDestroy() { withdraw(instance, this); }

void WarningScript::onTriggerEnter(engine::Collider& other) {
    if (bodyObject(other).tag == "Player") showWarning(true);
}

void WarningScript::onTriggerExit(engine::Collider& other) {
    if (bodyObject(other).tag == "Player") showWarning(false);
}

void WarningScript::showWarning(bool shown) {
    setShown(warningPannel, shown);
    const auto& children = gameObject().children();
    // The marker is optional: without a child, or a mesh on the first one, only the panel changes.
    if (children.empty()) return;
    if (auto* marker = children.front()->getComponent<engine::MeshRenderer>()) marker->enabled = shown;
}

}  // namespace game

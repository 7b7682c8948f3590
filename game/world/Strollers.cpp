/*
 * Each frame advances a walk's fraction along its stretch, then writes it to the figure as a
 * position and a heading. Waiting and turning round are kept in the Walk itself, so a step needs
 * only the elapsed time.
 */
#include "game/world/Strollers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"

namespace game {

namespace {

void place(Strollers::Walk& w) {
    glm::vec3 d = w.b - w.a;
    w.figure->transform.localPosition = w.a + d * w.at;
    // Equal ends give no direction to face, so the figure keeps its own rotation.
    if (glm::dot(d, d) < 1e-6f) return;
    glm::vec3 ahead = w.towardB ? d : -d;
    w.figure->transform.localRotation = glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0, 1, 0));
}

}  // namespace

// Nobody looks at a headless run: its people stand still and cost nothing a frame.
void Strollers::awake() {
    for (Walk& w : walks) place(w);
    if (!engine().headless()) return;
    enabled = false;
    for (Walk& w : walks)
        if (auto* anim = w.figure->getComponent<engine::Animator>()) anim->enabled = false;
}

void Strollers::update() { advance(float(time().deltaTime)); }

void Strollers::advance(float dt) {
    for (Walk& w : walks) {
        float length = glm::length(w.b - w.a);
        if (length < 1e-3f) continue;
        if (w.waited > 0.0f) {
            w.waited = std::max(0.0f, w.waited - dt);
            if (w.waited > 0.0f) continue;
            w.towardB = !w.towardB;
        }
        // Metres become a fraction of the stretch: 1.2 m/s for 0.5 s over 6 m adds 0.1.
        float step = w.speed * dt / length;
        w.at = std::clamp(w.at + (w.towardB ? step : -step), 0.0f, 1.0f);
        // The clamp lands exactly on 0 or 1, so equality is enough. The floor matters when pause
        // is 0: the turn happens only as a wait runs out.
        if (w.at == (w.towardB ? 1.0f : 0.0f)) w.waited = std::max(w.pause, 1e-3f);
        place(w);
    }
}

}  // namespace game

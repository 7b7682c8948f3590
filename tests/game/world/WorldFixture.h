// The bus-and-world fixture: a headless scene plus small builders for lamps, cameras and movers.
#pragma once
#include <functional>
#include <string>

#include "TestSupport.h"
#include "game/shared/Common.h"

namespace world_test {

using engine::GameObject;
using engine::Scene;

class WorldFixture : public testing_support::SceneFixture {
protected:
    WorldFixture() { withoutPhysics(); }
    static GameObject& make(Scene& s, const std::string& name, glm::vec3 pos = {}, bool active = true) {
        GameObject& g = s.create(name);
        g.transform.localPosition = pos;
        g.setActive(active);
        return g;
    }
    // Builds, then runs the load frame (no game time) so every component has started.
    void buildAndStart(std::function<void(Scene&)> fn) {
        build(std::move(fn));
        frames(1);
    }
    double now() { return engine.time().time; }
    // Frames spanning `s` seconds at the fixed 1/60 s step.
    void wait(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

// Fires `fn` once from the fixed step `frame` frames from now: where the physics world
// dispatches trigger entries, ahead of the frame's per-frame steps.
class FixedStepPoke : public engine::Component {
public:
    std::function<void()> fn;
    int framesLeft = -1;
    void fixedUpdate() override {
        if (framesLeft > 0 && --framesLeft == 0 && fn) fn();
    }
};

}  // namespace world_test

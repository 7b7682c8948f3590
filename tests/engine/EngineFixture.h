// The engine's own fixture: a headless engine on the null backends, frames run by hand (fixed
// 1/60 s). Knows nothing of the game, so the engine's tests link the engine alone.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    // Wiring faults are reported in tests even in optimised builds, so a builder's slip shows up.
    EngineFixture() { engine::log::setWiringChecks(true); }

    void build(std::function<void(engine::Scene&)> fn, const std::string& name = "Test") {
        engine.registerScene(name, std::move(fn));
        engine.loadSceneNow(name);
    }
    // Logic tests that report contacts by hand run without a physics world, so gravity and
    // contact responses cannot move what the test places.
    void withoutPhysics() { engine.setPhysics(nullptr); }
    void frames(int n) { engine.runFrames(n); }
    void seconds(double s) { engine.runFor(s); }
    engine::Scene& scene() { return engine.scene(); }
    engine::PrefsStore& prefs() { return engine.prefs(); }

    engine::Engine engine{{.headless = true}};
};

}  // namespace testing_support

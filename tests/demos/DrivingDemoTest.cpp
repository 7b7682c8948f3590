// The built-in "DemoDrive" scene played from the shipped input script, as the headless runner does.
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "demos/BuiltinScenes.h"
#include "engine/input/ScriptedInput.h"
#include "game/vehicle/VehicleController.h"

namespace {

struct DriveResult {
    float topSpeed = 0.0f;
    float endSpeed = 0.0f;
    glm::vec3 end{0.0f};
};

// Builds a fresh engine, feeds it the shipped script and steps 600 frames, taking the top speed
// after each one. The result holds plain values, so it outlives the engine and its scene.
DriveResult playDriveScript() {
    // Static state outlives the local engine, so it is reset on both sides of the run; otherwise
    // the second replay could start from what the first left behind.
    game::resetStatics();
    engine::Engine e({.headless = true});
    std::ifstream in(std::string(QV_CONTENT_DIR) + "/scripts/drive.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    auto script = engine::parseInputScript(ss.str(), "drive.txt");
    EXPECT_EQ(script.error, "");
    e.setInputBackend(std::make_unique<engine::ScriptedInput>(std::move(script.events)));
    content::registerDrivingDemo(e, false);
    e.loadSceneNow("DemoDrive");
    DriveResult r;
    auto* bus = e.scene().findWithTag("Player");
    auto* vc = bus->getComponent<game::VehicleController>();
    for (int i = 0; i < 600; ++i) {
        e.frame();
        r.topSpeed = std::max(r.topSpeed, vc->speedKmh());
    }
    r.endSpeed = vc->speedKmh();
    r.end = bus->transform.position();
    game::resetStatics();
    return r;
}

TEST(DrivingDemo, TheShippedScriptDrivesTheBusAndStopsItTheSameWayEveryTime) {
    DriveResult a = playDriveScript();
    EXPECT_GT(a.topSpeed, 40.0f);
    EXPECT_NEAR(a.endSpeed, 0.0f, 1.0f);
    // This is the straight distance from the world origin, not the length of the path driven.
    EXPECT_GT(glm::length(a.end), 40.0f);
    EXPECT_GT(std::abs(a.end.x), 1.0f) << "the script swings right and left";
    DriveResult b = playDriveScript();
    // Compared exactly, with no tolerance, so even a tiny drift between the two runs fails.
    EXPECT_EQ(a.end, b.end) << "a replayed script must drive the same path";
}

}  // namespace

// Water on the shipped levels in every weather: what the player sees and what the rules do agree.
// It is drawn as water (never buried under snow) and driving into it ends the level.
#include "scenarios/Scenario.h"

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace scenario {
namespace {

struct WaterRun {
    int level;
    int mode;  // 0 clear, 4 rain, 5 snow
};

class WaterScenario : public Scenario {
protected:
    std::vector<engine::MeshRenderer*> drawnWater() {
        std::vector<engine::MeshRenderer*> out;
        for (engine::GameObject* w : tagged("Water"))
            if (auto* r = w->getComponent<engine::MeshRenderer>()) out.push_back(r);
        return out;
    }
    bool offered() {
        return runUntil([this] { return shown("RespawnPanel"); }, 10);
    }
};

class WaterLook : public WaterScenario, public ::testing::WithParamInterface<WaterRun> {};

TEST_P(WaterLook, IsDrawnAsWaterAndDrivingInEndsTheLevel) {
    const WaterRun& c = GetParam();
    startLevel({.level = c.level, .mode = c.mode, .autopilot = false});
    seconds(5);
    const engine::Environment& env = engine.scene().environment();
    ASSERT_EQ(env.snow, c.mode == 5 ? 1.0f : 0.0f) << "the chosen weather is shown";
    auto water = drawnWater();
    ASSERT_FALSE(water.empty());
    for (engine::MeshRenderer* r : water) {
        EXPECT_TRUE(r->enabled && r->isLive() && r->mesh) << "the water is drawn";
        ASSERT_TRUE(r->material);
        EXPECT_TRUE(r->material->water) << "drawn with ripples and its banks' ice";
        EXPECT_EQ(r->material->settledSnow(), 0.0f) << "snow would paint it white, like the bank";
        EXPECT_EQ(r->material->color.a, 1.0f);
    }
    glm::vec3 w = water.front()->gameObject().transform.position();
    placeBus(w, w + glm::vec3(30, 0, 0), 14.0f);
    drive(1.0f);
    EXPECT_TRUE(offered()) << "drove into the water without a crash";
}

std::vector<WaterRun> everyLevelWithWater() {
    std::vector<WaterRun> runs;
    for (int level : {5, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20})
        for (int mode : {0, 4, 5}) runs.push_back({level, mode});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Levels, WaterLook, ::testing::ValuesIn(everyLevelWithWater()), [](const auto& i) {
    const char* weather = i.param.mode == 4 ? "rain" : i.param.mode == 5 ? "snow" : "clear";
    return "level" + std::to_string(i.param.level) + "_" + weather;
});

// The harbour as the player first meets it in snow: from the start, left off the quay.
using HarbourInSnow = WaterScenario;

TEST_F(HarbourInSnow, DrivingLeftFromTheStartEndsInTheWaterItShows) {
    startLevel({.level = 11, .mode = 5, .autopilot = false});
    seconds(5);
    auto water = drawnWater();
    ASSERT_FALSE(water.empty());
    drive(1.0f);
    seconds(0.7);
    drive(1.0f, -1.0f);
    seconds(1.0);
    drive(1.0f);
    ASSERT_TRUE(offered()) << "the bus left the quay without a crash";
    // What ended the level is the water the player was shown.
    glm::vec3 b = bus()->transform.position();
    bool overWater = false;
    for (engine::MeshRenderer* r : water) {
        glm::vec3 local = glm::inverse(r->gameObject().transform.worldMatrix()) * glm::vec4(b, 1.0f);
        glm::vec3 half = (r->mesh->boundsMax - r->mesh->boundsMin) * 0.5f + 3.0f;
        overWater |= std::abs(local.x) < half.x && std::abs(local.z) < half.z;
        EXPECT_EQ(r->material->settledSnow(), 0.0f);
    }
    EXPECT_TRUE(overWater) << "the level ended away from the water at " << b.x << ", " << b.z;
}

}  // namespace
}  // namespace scenario

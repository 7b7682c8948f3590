// The light and weather a player meets on the shipped levels: the level's time of day reaches the
// scene, dusk lights the street lamps, and the chosen weather wets or whitens the street.
#include "scenarios/Scenario.h"

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace scenario {
namespace {

class SceneLook : public Scenario {
protected:
    const engine::Environment& look() { return engine.scene().environment(); }
    const engine::Material* materialOf(const std::string& name) {
        engine::GameObject* g = live(name);
        auto* r = g ? g->getComponent<engine::MeshRenderer>() : nullptr;
        return r ? r->material.get() : nullptr;
    }
    // Mean brightness of what a material shows, its texture times its colour, 0..1.
    static float brightness(const engine::Material& m) {
        glm::vec3 sum(0.0f);
        int n = 0;
        if (m.mainTexture) m.mainTexture->painted();
        if (m.mainTexture)
            for (std::size_t i = 0; i + 3 < m.mainTexture->rgba.size(); i += 4, ++n)
                sum +=
                    glm::vec3(m.mainTexture->rgba[i], m.mainTexture->rgba[i + 1], m.mainTexture->rgba[i + 2]) / 255.0f;
        glm::vec3 mean = n ? sum / float(n) : glm::vec3(1.0f);
        return glm::dot(mean * glm::vec3(m.color), glm::vec3(1.0f / 3.0f));
    }
    int litLamps() {
        std::vector<engine::PointLight*> lamps;
        engine.scene().findAll(lamps);
        int n = 0;
        for (auto* l : lamps) n += l->isLive() && l->intensity * (l->nightOnly ? look().night : 1.0f) > 0.0f;
        return n;
    }
};

TEST_F(SceneLook, EachLevelShowsItsTimeOfDayAndDuskLightsTheLamps) {
    struct Case {
        int level;
        engine::TimeOfDay time;
    };
    for (Case c : {Case{1, engine::TimeOfDay::Noon}, Case{3, engine::TimeOfDay::Morning},
                   Case{4, engine::TimeOfDay::Evening}, Case{13, engine::TimeOfDay::Evening}}) {
        SCOPED_TRACE(c.level);
        play(c.level);
        EXPECT_EQ(look().timeOfDay, c.time);
        // The vector points the way the light travels, so a sun above the horizon gives a negative
        // y.
        EXPECT_LT(look().sunDirection.y, 0.0f) << "the sun is up";
        bool dusk = c.time == engine::TimeOfDay::Evening;
        EXPECT_EQ(look().night, dusk ? 1.0f : 0.0f);
        if (dusk) EXPECT_GT(litLamps(), 4) << "street lamps and the bus's head lamps are on";
        else EXPECT_EQ(litLamps(), 0);
        EXPECT_EQ(look().wetness + look().snow, 0.0f) << "dry unless the player chose weather";
    }
}

TEST_F(SceneLook, ChosenWeatherWetsOrWhitensTheStreetAndThickensTheFog) {
    play(2);
    // Copied as plain numbers before the next level start, since look() would read the new scene
    // by then. play() leaves the mode at 0, which makes these the clear-weather values.
    float clearFog = look().fogEnd;
    float clearSun = look().sunIntensity;
    for (int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        // play() takes no mode, so the level is started directly and given the same five seconds
        // to get past loading.
        startLevel({.level = 2, .mode = mode, .autopilot = false});
        seconds(5);
        EXPECT_EQ(look().rain, mode == 4 ? 1.0f : 0.0f);
        EXPECT_EQ(look().wetness, mode == 4 ? 1.0f : 0.0f);
        EXPECT_EQ(look().snowfall, mode == 5 ? 1.0f : 0.0f);
        EXPECT_EQ(look().snow, mode == 5 ? 1.0f : 0.0f);
        // A nearer fog end means thicker fog. Both modes must bring it closer than in clear
        // weather and dim the sun, with no exact amount fixed.
        EXPECT_LT(look().fogEnd, clearFog);
        EXPECT_LT(look().sunIntensity, clearSun);
    }
}

// Each town (suburb, harbour): dry underfoot in clear weather; in snow the verges and pavements
// whiten more than the road, whose lanes stay readable; the fog never reaches the next 60 m.
TEST_F(SceneLook, ClearStreetsAreDryAndSnowLeavesTheRoadReadable) {
    for (int level : {2, 11}) {
        for (int mode : {0, 5}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", mode " << mode);
            startLevel({.level = level, .mode = mode, .autopilot = false});
            seconds(5);
            EXPECT_GE(look().fogStart, engine::kClearView);
            const engine::Material *ground = materialOf("Ground"), *pavement = materialOf("Pavement"),
                                   *road = materialOf("Surface");
            ASSERT_TRUE(ground && pavement && road);
            if (mode == 0) {
                EXPECT_EQ(look().snow, 0.0f);
                EXPECT_LT(brightness(*ground), 0.6f) << "a snowfield in clear weather";
                EXPECT_LT(brightness(*pavement), 0.75f) << "pavement as pale as snow";
            } else {
                EXPECT_EQ(look().snow, 1.0f);
                EXPECT_EQ(ground->settledSnow(), 1.0f);
                EXPECT_GT(pavement->settledSnow(), road->settledSnow());
                EXPECT_LE(road->settledSnow(), 0.3f) << "the lane marks would vanish under it";
            }
        }
    }
}

}  // namespace
}  // namespace scenario

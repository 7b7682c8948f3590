// The light and weather a player meets on the shipped levels: the level's time of day reaches the
// scene, dusk lights the street lamps, and the chosen weather wets or whitens the street.
#include "scenarios/Scenario.h"

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace scenario {
namespace {

class SceneLook : public Scenario {
protected:
    // Asks for the current scene on each call, because starting a level replaces the scene and its
    // environment.
    const engine::Environment& look() { return engine.scene().environment(); }
    int litLamps() {
        std::vector<engine::PointLight*> lamps;
        engine.scene().findAll(lamps);
        int n = 0;
        // Each comparison adds 0 or 1. A nightOnly lamp is scaled by the scene's night value:
        // intensity 2 gives 0 by day and is not counted, but 2 at full night and is.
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

}  // namespace
}  // namespace scenario

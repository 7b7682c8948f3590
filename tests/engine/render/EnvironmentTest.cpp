// The scene-wide look from the time of day and the weather, and what each quality turns on.
#include <gtest/gtest.h>

#include "engine/render/Environment.h"
#include "engine/render/RenderQuality.h"

namespace {

using engine::Environment;
using engine::TimeOfDay;

// The sun's height in degrees. sunDirection is the way the light travels, so a sun overhead has a
// negative y and the sign is turned first: y = -0.5 gives asin(0.5), 30 degrees. It needs a unit
// vector, as asin of a value beyond 1 is NaN.
float elevation(const Environment& e) { return glm::degrees(std::asin(-e.sunDirection.y)); }

TEST(EnvironmentTest, TimeOfDaySetsTheSunAndLampsAndKeepsTheTownsFog) {
    Environment town;
    // Fog distances given by the caller, so that the check in the loop below can tell a kept value
    // from one the time of day put in.
    town.fogStart = 40.0f;
    town.fogEnd = 260.0f;
    Environment morning = withTimeOfDay(town, TimeOfDay::Morning);
    Environment noon = withTimeOfDay(town, TimeOfDay::Noon);
    Environment evening = withTimeOfDay(town, TimeOfDay::Evening);
    for (const Environment* e : {&morning, &noon, &evening}) {
        // Unit length comes first because elevation() reads the angle straight from y.
        EXPECT_NEAR(glm::length(e->sunDirection), 1.0f, 1e-4f);
        EXPECT_GT(elevation(*e), 0.0f) << "the sun is above the horizon so shadows fall on the ground";
        EXPECT_EQ(e->fogEnd, 260.0f);
        EXPECT_TRUE(e->sunFromEnvironment);
    }
    EXPECT_GT(elevation(noon), elevation(morning));
    EXPECT_GT(elevation(morning), elevation(evening));
    EXPECT_EQ(noon.timeOfDay, TimeOfDay::Noon);
    // Only the evening lights the lamps; its sun is weaker and redder.
    EXPECT_EQ(morning.night, 0.0f);
    EXPECT_EQ(noon.night, 0.0f);
    EXPECT_EQ(evening.night, 1.0f);
    EXPECT_LT(evening.sunIntensity, noon.sunIntensity);
    // Blue over red compares the hue apart from the brightness, which has its own check in the
    // line above.
    EXPECT_LT(evening.sunColor.b / evening.sunColor.r, noon.sunColor.b / noon.sunColor.r);
}

TEST(EnvironmentTest, RainAndSnowDimTheSunThickenTheFogAndLeaveTheirMark) {
    Environment noon = withTimeOfDay(Environment{}, TimeOfDay::Noon);
    Environment rain = withWeather(noon, 1.0f, 0.0f);
    Environment snow = withWeather(noon, 0.0f, 1.0f);
    for (const Environment* e : {&rain, &snow}) {
        EXPECT_LT(e->sunIntensity, noon.sunIntensity);
        EXPECT_LT(e->fogEnd, noon.fogEnd);
        EXPECT_GT(e->clouds, noon.clouds);
    }
    EXPECT_EQ(rain.wetness, 1.0f);
    EXPECT_EQ(rain.snow, 0.0f);
    EXPECT_EQ(snow.snow, 1.0f);
    EXPECT_EQ(snow.wetness, 0.0f);
    EXPECT_EQ(snow.snowfall, 1.0f);
    // Dry weather changes nothing; amounts out of range are held to 0..1.
    Environment dry = withWeather(noon, 0.0f, 0.0f);
    EXPECT_EQ(dry.fogEnd, noon.fogEnd);
    EXPECT_EQ(dry.sunIntensity, noon.sunIntensity);
    EXPECT_EQ(withWeather(noon, 7.0f, -2.0f).wetness, 1.0f);
    EXPECT_EQ(withWeather(noon, 7.0f, -2.0f).snow, 0.0f);
}

// Whatever a town's own fog, time and weather do, the next 60 m stay clear and fog still builds.
TEST(EnvironmentTest, FogNeverReachesIntoTheClearView) {
    for (float start : {20.0f, 40.0f, 60.0f, 150.0f})
        for (float end : {70.0f, 260.0f, 320.0f})
            for (TimeOfDay t : {TimeOfDay::Morning, TimeOfDay::Noon, TimeOfDay::Evening})
                for (glm::vec2 w : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(0.5f, 0.5f)}) {
                    Environment town;
                    town.fogStart = start;
                    town.fogEnd = end;
                    Environment e = withWeather(withTimeOfDay(town, t), w.x, w.y);
                    SCOPED_TRACE(testing::Message() << start << "-" << end << " m, weather " << w.x << "/" << w.y);
                    EXPECT_GE(e.fogStart, engine::kClearView);
                    EXPECT_GE(e.fogEnd, e.fogStart + engine::kClearView) << "fog comes in gradually";
                }
}

TEST(EnvironmentTest, QualityTurnsFeaturesOnInSteps) {
    using engine::Quality;
    auto low = featuresFor(Quality::Low), medium = featuresFor(Quality::Medium), high = featuresFor(Quality::High);
    // Low keeps the cheap look: blob shadows, per-vertex light, no lamps.
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.pixelLighting);
    EXPECT_EQ(low.lamps, 0);
    EXPECT_EQ(low.drawDistance, 1.0f);
    EXPECT_GT(low.rainDrops, 0) << "weather still falls at low";
    EXPECT_TRUE(medium.shadows && medium.pixelLighting && medium.splashes);
    EXPECT_FALSE(medium.reflections);
    EXPECT_GT(medium.rainDrops, low.rainDrops);
    EXPECT_TRUE(high.shadows && high.reflections);
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
    EXPECT_GT(high.drawDistance, medium.drawDistance);
    EXPECT_GT(high.lamps, medium.lamps);
    // Edges are smoothed at every quality (where the window has no samples of its own).
    EXPECT_TRUE(low.antialias && medium.antialias && high.antialias);
    // An unresolved quality draws like low rather than guessing.
    EXPECT_FALSE(featuresFor(Quality::Auto).shadows);
}

}  // namespace

// Quality names and the internal 3D scale that follows the frame budget.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/render/RenderQuality.h"

namespace {

using engine::Quality;
using engine::RenderScaleGovernor;

// Checks the quality names, how Auto is resolved, and the scale that RenderScaleGovernor steers
// from frame times. A governor starts at its ceiling and keeps its state between runs, so each
// check goes on from the scale the last one left. cappedScale then combines that scale with the
// device pixel ratio.
TEST(RenderQualityTest, NamesAndAutoPickLowOnlyOnASoftwareRenderer) {
    for (Quality q : {Quality::Auto, Quality::Low, Quality::Medium, Quality::High})
        EXPECT_EQ(engine::parseQuality(engine::qualityName(q)), q);
    // Matching is exact, so a capital letter or a trailing space is refused, and a bad name gives
    // an empty result rather than some default quality.
    for (const char* bad : {"", "Low", "ultra", "high "}) EXPECT_FALSE(engine::parseQuality(bad)) << bad;
    EXPECT_EQ(engine::resolveQuality(Quality::Auto, true), Quality::Low);
    EXPECT_EQ(engine::resolveQuality(Quality::Auto, false), Quality::High);
    EXPECT_EQ(engine::resolveQuality(Quality::Medium, true), Quality::Medium);
}

TEST(RenderQualityTest, ScaleFallsWhileLateRisesWithRoomAndStaysInItsRange) {
    const double budget = 1.0 / 60.0;
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
        SCOPED_TRACE(engine::qualityName(q));
        RenderScaleGovernor g(q, budget);
        const float top = g.scale();
        EXPECT_EQ(top, g.ceiling());
        auto run = [&](double frame, int windows) {
            for (int i = 0; i < windows * RenderScaleGovernor::kWindow; ++i) g.frame(frame);
        };
        run(budget * 0.95, 10);
        EXPECT_EQ(g.scale(), top) << "a frame inside the budget changes nothing";
        run(budget * 1.02, 10);
        EXPECT_EQ(g.scale(), top) << "a hair over is not worth a blurrier picture";
        run(budget * 2, 1);
        EXPECT_LT(g.scale(), top);
        run(budget * 2, 20);
        EXPECT_EQ(g.scale(), g.floor());
        // Frames at 0.8 of the budget are about 13.3 ms of 16.7: in time, yet without enough room
        // to climb back.
        run(budget * 0.8, 20);
        EXPECT_EQ(g.scale(), g.floor()) << "between the thresholds it holds, so it never flickers";
        run(budget * 0.3, 20);
        EXPECT_EQ(g.scale(), top);
    }
}

// Beyond the ratio where the cap bites, the share is the cap divided by the ratio: High gives 2 /
// 3 at ratio 3 but stays 1.0 at 1.5. Ratios of 0, -1 and NaN give the same share as ratio 1.
TEST(RenderQualityTest, DenseScreensDrawTheViewAtTheQualitysPixelRatioCap) {
    // {quality, device pixel ratio, expected share of the drawable per axis at the ceiling}
    struct Case {
        Quality q;
        float ratio, share;
    } cases[] = {
        {Quality::Low, 1.0f, 0.5f},
        {Quality::Medium, 1.0f, 0.75f},
        {Quality::High, 1.0f, 1.0f},
        {Quality::Low, 3.0f, 1.0f / 3},
        {Quality::Medium, 3.0f, 0.5f},
        {Quality::High, 3.0f, 2.0f / 3},
        {Quality::Low, 2.0f, 0.5f},
        {Quality::High, 1.5f, 1.0f},
        {Quality::Low, 0.0f, 0.5f},
        {Quality::Low, -1.0f, 0.5f},
        {Quality::Medium, std::numeric_limits<float>::quiet_NaN(), 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::qualityName(c.q)) + " at ratio " + std::to_string(c.ratio));
        RenderScaleGovernor g(c.q);
        EXPECT_FLOAT_EQ(engine::cappedScale(g, c.q, c.ratio), c.share);
        // A late run still lowers the capped view by the governor's own step.
        for (int i = 0; i < 20 * RenderScaleGovernor::kWindow; ++i) g.frame(1.0);
        // Twenty windows of one-second frames bring the governor to its floor, and the capped
        // share must shrink by the same proportion, floor / ceiling.
        EXPECT_FLOAT_EQ(engine::cappedScale(g, c.q, c.ratio), c.share * g.floor() / g.ceiling());
    }
}

}  // namespace

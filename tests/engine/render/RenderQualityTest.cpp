// Quality names and the internal 3D scale that follows the frame budget.
#include <gtest/gtest.h>

#include "engine/render/RenderQuality.h"

namespace {

using engine::Quality;
using engine::RenderScaleGovernor;

TEST(RenderQualityTest, NamesAndAutoPickLowOnlyOnASoftwareRenderer) {
    for (Quality q : {Quality::Auto, Quality::Low, Quality::Medium, Quality::High})
        EXPECT_EQ(engine::parseQuality(engine::qualityName(q)), q);
    // Names match exactly, with case and spaces counted: "Low" and "high " both give an empty
    // result, and so does an empty string.
    for (const char* bad : {"", "Low", "ultra", "high "}) EXPECT_FALSE(engine::parseQuality(bad)) << bad;
    // The second argument says whether the renderer is a software one. It decides for Auto alone;
    // a quality picked by name is kept, as Medium is below.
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
        // Feeds whole windows of equal frames. The governor keeps its state from one run to the
        // next, so each step below starts at the scale the last one left.
        auto run = [&](double frame, int windows) {
            for (int i = 0; i < windows * RenderScaleGovernor::kWindow; ++i) g.frame(frame);
        };
        run(budget * 0.95, 10);
        EXPECT_EQ(g.scale(), top) << "a frame inside the budget changes nothing";
        run(budget * 1.02, 10);
        EXPECT_EQ(g.scale(), top) << "a hair over is not worth a blurrier picture";
        // One window at 33.3 ms against a budget of 16.7 ms is enough for a first step down.
        run(budget * 2, 1);
        EXPECT_LT(g.scale(), top);
        run(budget * 2, 20);
        EXPECT_EQ(g.scale(), g.floor());
        // About 13.3 ms a frame. It starts from the floor, so it shows that a little room does not
        // raise the scale; it takes the 5 ms frames of the next run to do that.
        run(budget * 0.8, 20);
        EXPECT_EQ(g.scale(), g.floor()) << "between the thresholds it holds, so it never flickers";
        run(budget * 0.3, 20);
        EXPECT_EQ(g.scale(), top);
    }
}

}  // namespace

// The performance overlay: F3 shows and hides it; shown, it graphs frames and names each phase.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/PerfOverlay.h"
#include "engine/ui/UI.h"

namespace {

TEST(PerfOverlayTest, F3TogglesItAndItShowsTheFrameAndEveryPhase) {
    engine::Engine e({.headless = true});
    auto in = std::make_unique<engine::ScriptedInput>();
    engine::ScriptedInput* input = in.get();
    e.setInputBackend(std::move(in));
    engine::PerfOverlay* overlay = nullptr;
    // The builder runs inside loadSceneNow, so the pointer is null until the next line has run.
    // The local must outlive the builder, which writes to it by reference.
    e.registerScene("S", [&](engine::Scene& s) { overlay = &s.create("Overlay").addComponent<engine::PerfOverlay>(); });
    e.loadSceneNow("S");
    e.runFrames(2);
    EXPECT_FALSE(overlay->shown());
    EXPECT_FALSE(e.profile().enabled) << "nothing is timed while it is hidden";
    // The offsets count from the current frame: down on the next one and up on the one after, both
    // within the 30 frames run below.
    input->add(e.time().frameCount + 1, "down", {"F3"});
    input->add(e.time().frameCount + 2, "up", {"F3"});
    // The frame time is set by hand, so the text does not depend on the machine: 0.030 s reads as
    // "frame 30.0 ms".
    overlay->lastFrameSeconds = 0.030;
    e.runFrames(30);
    ASSERT_TRUE(overlay->shown());
    EXPECT_TRUE(e.profile().enabled);
    std::string text = e.scene().findByName("PerfText")->getComponent<engine::UIText>()->text;
    for (const char* part : {"frame 30.0 ms", "physics", "render", "prefs commit", "swap"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // A press alone is enough to toggle; no release is scripted before the check.
    input->add(e.time().frameCount + 1, "down", {"F3"});
    e.runFrames(1);
    EXPECT_FALSE(overlay->shown());
}

}  // namespace

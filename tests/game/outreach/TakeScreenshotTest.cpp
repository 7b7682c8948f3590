// F9 screenshots: numbered names that skip files already in the working directory.
#include <fstream>

#include "engine/input/ScriptedInput.h"
#include "game/outreach/OutreachFixture.h"
#include "game/outreach/TakeScreenshot.h"

namespace {

using namespace outreach_test;

// Runs each test with the scratch folder as working directory, because the screenshots are looked
// for there. The old directory is saved before the switch.
class TakeScreenshotTest : public OutreachFixture {
protected:
    TakeScreenshotTest() : savedCwd(std::filesystem::current_path()) {
        std::filesystem::current_path(scratch);
        auto in = std::make_unique<engine::ScriptedInput>();
        input = in.get();
        engine.setInputBackend(std::move(in));
        renderer->frame = patternFrame(8, 6);
        build([](engine::Scene& s) { s.create("Camera").addComponent<game::TakeScreenshot>(); });
        frames(1);
    }
    // This runs before the base destructor, so the process has left the scratch folder by the time
    // it is deleted.
    ~TakeScreenshotTest() override { std::filesystem::current_path(savedCwd); }

    void pressF9() {
        // The key goes down in the next frame and up in the one after; frames(2) plays both, so
        // the following press is a fresh one.
        auto frame = engine.time().frameCount + 1;
        input->add(frame, "down", {"F9"});
        input->add(frame + 1, "up", {"F9"});
        frames(2);
    }
    game::TakeScreenshot& shooter() { return *scene().findFirst<game::TakeScreenshot>(); }

    std::filesystem::path savedCwd;
    engine::ScriptedInput* input = nullptr;
};

TEST_F(TakeScreenshotTest, SkipsNumbersAlreadyOnDisk) {
    // These files hold plain text, so only their names can make the numbering move on: 1 and 2 are
    // taken, which leaves 3.
    for (const char* name : {"screenshot1.png", "screenshot2.png"}) std::ofstream(scratch / name) << "taken earlier";
    pressF9();
    EXPECT_EQ(shooter().screenshotCount, 3);
    auto png = readPng(scratch / "screenshot3.png");
    ASSERT_TRUE(png) << "the full frame, as PNG";
    EXPECT_EQ(png->width, 8);
    EXPECT_EQ(png->height, 6);
    EXPECT_EQ(png->channels, 3);
    pressF9();
    EXPECT_EQ(shooter().screenshotCount, 4);
    EXPECT_TRUE(std::filesystem::exists(scratch / "screenshot4.png"));
}

TEST_F(TakeScreenshotTest, NothingWithoutF9OrWithoutACapture) {
    frames(10);
    EXPECT_EQ(shooter().screenshotCount, 0);
    // An empty frame makes capture() return nothing, so even a real key press must leave no file
    // behind.
    renderer->frame.reset();
    pressF9();
    EXPECT_FALSE(std::filesystem::exists(scratch / "screenshot1.png"));
}

}  // namespace

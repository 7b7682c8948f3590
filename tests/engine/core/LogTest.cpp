// The logging front end: one prefix, levels that filter, player messages that always show, and
// wiring faults reported once per place.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

namespace log = engine::log;

class LogTest : public testing::Test {
protected:
    // Level and reported faults are global to the process, so they are put back here or one test
    // would change what the next one prints.
    void TearDown() override {
        log::setLevel(log::Level::Info);
        log::resetWiringFaults();
    }
    // Runs `f` and returns what it wrote to stderr. GoogleTest allows one stderr capture at a
    // time, so calls must not be nested.
    template <class F>
    std::string captured(F&& f) {
        testing::internal::CaptureStderr();
        f();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogTest, LevelsFilterButWhatAPlayerMustReadAlwaysShows) {
    log::setLevel(log::Level::Error);
    // At level Error both info and warn vanish while tell() still prints. Its text spans two lines
    // but gets a single prefix, at the front of the message.
    EXPECT_EQ(captured([] {
                  log::info("hidden");
                  log::warn("hidden too");
                  log::error("disk {} full", 3);
                  log::tell("no display available (x).\nRun 'quorvant --headless' to play without a window.");
              }),
              "quorvant: disk 3 full\n"
              "quorvant: no display available (x).\nRun 'quorvant --headless' to play without a window.\n");
    log::setLevel(log::Level::Debug);
    EXPECT_EQ(captured([] { log::debug("shown"); }), "quorvant: shown\n");
}

// Names match exactly, lower case included; anything else gives nullopt, so a caller can tell a
// bad name from a real level.
TEST_F(LogTest, LevelNames) {
    EXPECT_EQ(log::parseLevel("trace"), log::Level::Trace);
    EXPECT_EQ(log::parseLevel("warn"), log::Level::Warn);
    EXPECT_EQ(log::parseLevel("error"), log::Level::Error);
    EXPECT_EQ(log::parseLevel("WARN"), std::nullopt);
    EXPECT_EQ(log::parseLevel("off"), std::nullopt);
}

TEST_F(LogTest, AWiringFaultIsReportedOncePerPlaceAndOnlyWhenChecked) {
    log::setWiringChecks(true);
    // All calls through this lambda share one source location, which is what identifies a place.
    // Three calls here plus one from another line make four calls but two reports.
    auto fault = [] { log::wiringFault("show() of a missing object"); };  // one place, however often
    std::string err = captured([&] {
        for (int i = 0; i < 3; ++i) fault();
        log::wiringFault("setText() on a missing label");
    });
    // Each report ends in a newline, so counting newlines counts reports.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("show() of a missing object at "), std::string::npos) << err;
    EXPECT_NE(err.find("LogTest.cpp:"), std::string::npos) << err;
    EXPECT_EQ(log::wiringFaults(), 2);

    log::setWiringChecks(false);
    // Forgets the earlier report of this same place. Without the reset, the silence below could
    // come from the once-per-place rule instead of the switched-off checks.
    log::resetWiringFaults();
    EXPECT_EQ(captured(fault), "");
    EXPECT_EQ(log::wiringFaults(), 0);
    // TearDown does not restore this switch, so the test turns it back on itself.
    log::setWiringChecks(true);
}

}  // namespace

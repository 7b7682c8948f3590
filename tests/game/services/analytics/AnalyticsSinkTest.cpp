// The JSON-lines analytics sink: one object per event, appended, and never a crash on a bad path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/analytics/JsonLinesAnalytics.h"

namespace {

using Ev = game::Analytics::Event;

// Writes events through the JSON-lines sink into a temporary folder and reads the file back. The
// folder is made before each test and removed after it, so no events carry over. Reading opens the
// file separately from the sink, so an event is seen there only once it has left the sink's own
// buffers.
class AnalyticsSinkTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qv-events-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<nlohmann::json> lines() const {
        std::ifstream in(dir / game::kEventsFile);
        std::vector<nlohmann::json> out;
        // A line that is not complete JSON makes parse throw, which fails the test.
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

TEST_F(AnalyticsSinkTest, EveryEventIsOneJsonObjectAppendedAtOnce) {
    {
        // The inner scope ends the first sink before a second opens the same file. Finding all 5
        // events later shows that opening appends and does not truncate.
        game::JsonLinesAnalytics sink(dir / game::kEventsFile);
        // A fixed clock lets the whole object be compared exactly further down.
        sink.clock = [] { return std::string("2026-03-01T10:00:00.000Z"); };
        sink.send(Ev::GameStart, 0);
        sink.send(Ev::LevelStart, 12);
        EXPECT_EQ(lines().size(), 2u);  // on disk before the sink goes
    }
    game::JsonLinesAnalytics again(dir / game::kEventsFile);
    for (Ev e : {Ev::LevelComplete, Ev::LevelQuit, Ev::LevelFail}) again.send(e, 12);
    auto got = lines();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], (nlohmann::json{{"name", "game_start"}, {"level", 0}, {"time", "2026-03-01T10:00:00.000Z"}}));
    const char* names[] = {"game_start", "level_start", "level_complete", "level_quit", "level_fail"};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]["name"], names[i]);
        EXPECT_EQ(got[i].size(), 3u);
    }
    EXPECT_EQ(got[4]["level"], 12);
    // Real stamps: UTC, ISO 8601 with milliseconds.
    EXPECT_EQ(got[4]["time"].get<std::string>().size(), std::string("2026-03-01T10:00:00.000Z").size());
}

TEST_F(AnalyticsSinkTest, AnUnwritableFileIsReportedOnceAndEventsAreDropped) {
    game::JsonLinesAnalytics sink(dir / "missing-folder" / game::kEventsFile);
    testing::internal::CaptureStderr();
    sink.send(Ev::LevelStart, 1);
    sink.send(Ev::LevelFail, 1);
    std::string err = testing::internal::GetCapturedStderr();
    // Two events were sent, so a single newline means that the second was dropped without another
    // report.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("missing-folder"), std::string::npos);
}

}  // namespace

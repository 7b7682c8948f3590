// The quorvant executable as a player (or CI) runs it headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct RunResult {
    int exitCode;
    std::string out;
};

RunResult runQuorvant(const std::string& args) {
    std::string cmd = std::string(QV_QUORVANT_EXE) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessRunner, BuiltInLevelTimesOutAtSeventyFiveSecondsThenRequestsTheFailPanel) {
    std::string dir = testing::TempDir() + "qv-runner-data";
    RunResult r = runQuorvant("--headless --frames 4800 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("[  75.00] time up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[  77.50] fail panel requested"), std::string::npos) << r.out;
}

TEST(HeadlessRunner, ProfilePrintsThePhaseTableAtExit) {
    std::string dir = testing::TempDir() + "qv-runner-profile";
    RunResult r = runQuorvant("--headless --frames 120 --profile --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* row : {"physics", "render", "prefs commit", "(120 frames)", "game seconds per CPU second"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row << "\n" << r.out;
}

TEST(HeadlessRunner, BadArgumentsGiveUsageAndExitCodeTwo) {
    for (const char* args : {"--headless --frames -3", "--headless --level 21", "--bogus",
                             "--headless --scene NoSuchScene", "--headless --input /no/such/file"}) {
        RunResult r = runQuorvant(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.out;
        EXPECT_FALSE(r.out.empty()) << args;
    }
}

}  // namespace

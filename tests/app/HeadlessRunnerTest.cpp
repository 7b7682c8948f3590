// The quorvant executable as a player (or CI) runs it headless.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/BrokenContent.h"
#include "qv/Version.h"

namespace {

// An exit code of -1 means the program could not be started or did not end by itself, so it
// matches no code a test expects.
struct RunResult {
    int exitCode;
    std::string out;
};

// Runs the program through the shell and waits for it. The arguments are pasted in as they stand,
// so a caller does its own quoting: --data-dir "" arrives as one empty argument. Standard error is
// folded into the output, so tests find messages from either stream in out.
RunResult runQuorvant(const std::string& args) {
    std::string cmd = std::string(QV_QUORVANT_EXE) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // pclose gives a wait status, not an exit code. A run killed by a signal has no exit code and
    // is reported as -1.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The frame count has to carry the clock past 77.50 s: at 60 frames a second, 4800 frames make 80
// s.
TEST(HeadlessRunner, BuiltInLevelTimesOutAtSeventyFiveSecondsThenRequestsTheFailPanel) {
    std::string dir = testing::TempDir() + "qv-runner-data";
    RunResult r = runQuorvant("--headless --scene Demo --frames 4800 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("[  75.00] time up"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[  77.50] fail panel requested"), std::string::npos) << r.out;
}

// With no level or scene asked for, a headless run starts where a player does.
TEST(HeadlessRunner, TheDefaultSceneIsTheMainMenu) {
    std::string dir = testing::TempDir() + "qv-runner-default";
    RunResult r = runQuorvant("--headless --frames 400 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("main menu shown"), std::string::npos) << r.out;
}

// The row "(120 frames)" ties the table to the run, since it repeats the number given to --frames.
TEST(HeadlessRunner, ProfilePrintsThePhaseTableAtExit) {
    std::string dir = testing::TempDir() + "qv-runner-profile";
    RunResult r = runQuorvant("--headless --frames 120 --profile --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* row : {"physics", "render", "prefs commit", "(120 frames)", "game seconds per CPU second"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row << "\n" << r.out;
}

// Keys given on the command line are in the store before the level reads them.
TEST(HeadlessRunner, PrefsFromTheCommandLineReachTheStore) {
    // The process id keeps test processes running side by side out of each other's stores.
    std::string dir = testing::TempDir() + "qv-runner-prefs-" + std::to_string(::getpid());
    RunResult r = runQuorvant("--headless --level 1 --frames 10 --pref Coins=1234 --data-dir " + dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("level 1 unfinished; coins 1234"), std::string::npos) << r.out;
}

// Each row must fail with code 2 and also print its own reason, so a bare usage text is not enough
// to pass.
TEST(HeadlessRunner, BadArgumentsGiveUsageAndExitCodeTwo) {
    std::string file = testing::TempDir() + "qv-runner-not-a-folder-" + std::to_string(::getpid());
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // first run. It stands where a folder is wanted, and one row also asks for a folder beneath
    // it.
    std::ofstream(file) << "x";
    struct Case {
        std::string args;
        std::string says;  // a readable reason, not only the usage
    };
    const Case cases[] = {
        {"--headless --frames -3", "--frames: must be a whole number of frames, 1 or more (got '-3')"},
        {"--headless --frames 0", "--frames: must be a whole number of frames, 1 or more (got '0')"},
        {"--headless --level 21", "--level"},
        {"--bogus", "bogus"},
        {"--headless --scene NoSuchScene", "no scene 'NoSuchScene'"},
        {"--headless --input /no/such/file", "/no/such/file"},
        {"--headless --data-dir " + file, "'" + file + "' is not a folder"},
        {"--headless --data-dir " + file + "/below", "cannot create data folder"},
        {"--headless --data-dir \"\"", "must name a folder (got an empty path)"},
        {"--headless --log-level loud", "loud"},
        {"--headless --pref Coins", "--pref wants KEY=VALUE (got 'Coins')"},
        {"--headless --pref Coins=lots", "--pref Coins: the value must be a whole number (got 'lots')"},
        {"--headless --pref =3", "--pref wants KEY=VALUE"},
        {"--window-size 100x50", "must be WxH, 160x90 to 7680x4320 (got '100x50')"},
        {"--window-size 640by360", "got '640by360'"},
        {"--headless --quality ultra", "ultra"},
        {"--headless --weather fog", "fog"},
        {"--headless --shot x.png", "--shot needs the window"},
    };
    // The checks do not stop the test, so one bad row still lets the others run and the file be
    // removed. The arguments in the message tell which row failed.
    for (const Case& c : cases) {
        RunResult r = runQuorvant(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    std::remove(file.c_str());
}

// A FIFO where the saved progress belongs would block a plain open for ever; a folder there
// cannot hold it either. Either is named, the level plays, and its coins are not called saved.
TEST(HeadlessRunner, NoFileAtThePrefsPathIsNamedAndTheWinIsNotCalledSaved) {
    std::string dir = testing::TempDir() + "qv-runner-odd-prefs-" + std::to_string(::getpid());
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::string& path);
    };
    // A failed ASSERT inside a lambda leaves only that lambda: the test is marked failed, but the
    // loop goes on to its run.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row put at prefs.db. The folder itself must exist again before
        // make runs, because mkfifo does not create parents.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(dir + "/prefs.db");
        RunResult r = runQuorvant("--headless --level 1 --autopilot --data-dir " + dir);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // The text stops after the path, so whatever follows it in the message is left open.
        EXPECT_NE(r.out.find("progress cannot be saved: not a regular file (" + dir + "/prefs.db"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("level 1 won; coins 50 (not saved: not a regular file)"), std::string::npos) << r.out;
    }
    // The counterpart with nothing in the way: the line must end right after the 50, which rules
    // out a "(not saved" remark.
    std::filesystem::remove_all(dir);
    RunResult r = runQuorvant("--headless --level 1 --autopilot --data-dir " + dir);
    EXPECT_NE(r.out.find("level 1 won; coins 50\n"), std::string::npos) << "a saved win reads as before\n" << r.out;
    std::filesystem::remove_all(dir);
}

// The version output is compared whole, so one stray line on either stream would fail it. Missing
// content gives code 1, apart from the 2 used for bad arguments.
TEST(HeadlessRunner, VersionAndMissingContent) {
    RunResult v = runQuorvant("--version");
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, std::string("quorvant ") + qv::kVersion + "\n");
    // A folder without the game's files: a message saying where it looked, and exit code 1.
    RunResult r = runQuorvant("--headless --level 1 --content-dir " + testing::TempDir());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("cannot find the game's content"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--content-dir"), std::string::npos) << r.out;
}

}  // namespace

// A level file that cannot load ends a headless run at once, non-zero, naming the file and field.
TEST(HeadlessRunner, ALevelThatCannotLoadExitsNonZeroNamingTheFile) {
    // The data folder lies inside the broken copy, so the single remove_all at the end clears
    // both.
    const std::filesystem::path d = testing_support::brokenContent("qv-runner-broken");
    RunResult r =
        runQuorvant("--headless --level 1 --data-dir " + (d / "data").string() + " --content-dir " + d.string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // TOML accepts inf as a number, so the file parses and it is the check of the field's value
    // that must refuse it, with file, line and field named.
    EXPECT_NE(r.out.find("01.toml:8: levelTime: must be a finite number"), std::string::npos) << r.out;
    std::filesystem::remove_all(d);
}

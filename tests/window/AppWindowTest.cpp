// The quorvant program itself in window mode: it plays with a display and explains itself
// without one.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <csignal>
#include <chrono>
#include <thread>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "tools/golden/ImageDiff.h"

// Starts the game as a separate process and judges it from outside, by its exit code, its stderr
// text and the files it leaves. Each test makes a scratch directory with dataDir, hands its path
// to runGame along with the variables to hide from the child, and deletes the directory once it
// has what it needs. The last test also reads the PNGs back through readAll and compares their
// bytes. The tests that need a window stop at once if DISPLAY is not set.
extern char** environ;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string err;
};

// Runs the game with the given arguments and this environment minus `drop`, in `cwd` if given;
// `whileRunning` gets the child's id as soon as it runs.
GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& drop, const std::string& cwd = {},
                const std::function<void(pid_t)>& whileRunning = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool skip = false;
        for (const auto& d : drop) skip |= kv.rfind(d + "=", 0) == 0;
        if (!skip) env.push_back(kv);
    }
    std::vector<char*> envp, argv;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string exe = QV_QUORVANT_EXE;
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = 0;
    GameRun r;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) return r;
    posix_spawn_file_actions_destroy(&fa);
    close(pipefd[1]);
    if (whileRunning) whileRunning(pid);
    char buf[512];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string dataDir() {
    // The id is the test process's own, so parallel test processes stay apart while tests within
    // one process get the same path.
    auto d = std::filesystem::temp_directory_path() / ("qv_window_app_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

TEST(AppWindowTest, WithoutADisplayItPointsToHeadlessAndFails) {
    std::string dir = dataDir();
    // SDL_VIDEODRIVER goes too, since it could select a video driver that needs no display.
    GameRun r = runGame({"--data-dir", dir}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(AppWindowTest, PlaysTheDemoInAWindowAndQuitsCleanly) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    std::string dir = dataDir();
    GameRun r = runGame({"--frames", "45", "--data-dir", dir}, {"SDL_AUDIODRIVER"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.db"));
    std::filesystem::remove_all(dir);
}

// The PNG's size from its header: width and height are the big-endian words at bytes 16 and 20.
std::pair<int, int> pngSize(const std::string& bytes) {
    if (bytes.size() < 24) return {0, 0};
    auto word = [&](std::size_t at) {
        // The cast stops bytes of 0x80 and up from turning negative and smearing their sign over
        // the other bits. For a width of 320 the bytes are 00 00 01 40, giving 256 + 64.
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    return {word(16), word(20)};
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A still is the same picture every time: the fixed step, the full 3D resolution and the script
// leave nothing to the machine's speed.
TEST(AppWindowTest, AShotIsTheSameFrameEveryTimeAtTheAskedSize) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    std::string dir = dataDir();
    auto base = std::filesystem::path(dir);
    // The leading number is the frame the tap happens on, here 340 of 400. The temporary stream
    // closes at the end of the statement, so the file is complete before the game starts.
    std::ofstream(base / "menu.txt") << "340 tap SettingsButton\n";
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        auto png = base / ("shot" + std::to_string(i) + ".png");
        // Each run gets its own data directory, so nothing the first one saves can change the
        // second one's picture.
        auto data = base / ("data" + std::to_string(i));
        GameRun r = runGame({"--shot", png.string(), "--frames", "400", "--window-size", "320x180", "--data-dir",
                             data.string(), "--input", (base / "menu.txt").string()},
                            {});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        shots[i] = readAll(png);
    }
    EXPECT_EQ(pngSize(shots[0]), std::make_pair(320, 180));
    EXPECT_FALSE(shots[0].empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the raw PNG bytes.
    EXPECT_TRUE(shots[0] == shots[1]) << "two runs of the same still differ";

    // A tap whose button is not on screen would leave the still showing another screen: it fails.
    std::ofstream(base / "missing.txt") << "5 tap NoSuchButton\n";
    GameRun r = runGame({"--shot", (base / "x.png").string(), "--frames", "10", "--window-size", "320x180",
                         "--data-dir", (base / "data2").string(), "--input", (base / "missing.txt").string()},
                        {});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("frame 5: NoSuchButton: no such element on screen"), std::string::npos) << r.err;
    std::filesystem::remove_all(dir);
}

// Where the bus leaves the quay in snow the picture shows water, dark and blue among the white:
// the level ends there, so it must not look like one more snowfield. At every quality.
TEST(AppWindowTest, SnowLeavesTheHarbourWaterLookingLikeWater) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    std::string dir = dataDir();
    auto base = std::filesystem::path(dir);
    std::ofstream(base / "left.txt") << "260 down Up\n300 down Left\n360 up Left\n";
    for (const char* quality : {"low", "medium", "high"}) {
        SCOPED_TRACE(quality);
        auto png = base / (std::string(quality) + ".png");
        GameRun r = runGame({"--shot", png.string(), "--frames", "400", "--window-size", "320x180", "--level", "11",
                             "--weather", "snow", "--quality", quality, "--data-dir", (base / quality).string(),
                             "--input", (base / "left.txt").string()},
                            {});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string error;
        auto still = golden::readPng(png, error);
        ASSERT_TRUE(still) << error;
        // Left of the bus, between the map and the lamp post: the harbour beyond the quay.
        int water = 0, all = 0;
        for (int y = still->height * 30 / 100; y < still->height * 55 / 100; ++y)
            for (int x = still->width * 19 / 100; x < still->width * 30 / 100; ++x) {
                const std::uint8_t* p = &still->rgb[std::size_t(y * still->width + x) * 3];
                water += p[2] > p[0] + 30 && p[2] < 200;
                ++all;
            }
        EXPECT_GT(water * 3, all) << water << " of " << all << " pixels look like water";
    }
    std::filesystem::remove_all(dir);
}

// The screenshot key works on every screen, not only while driving.
TEST(AppWindowTest, F9SavesAScreenshotInEveryScene) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    auto base = std::filesystem::path(dataDir());
    std::ofstream(base / "f9.txt") << "30 down F9\n36 up F9\n";
    const std::vector<std::vector<std::string>> scenes = {{}, {"--level", "12"}, {"--scene", "DemoDrive"}};
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        auto cwd = base / ("run" + std::to_string(i));
        std::filesystem::create_directories(cwd);
        std::vector<std::string> args = {"--shot",        (cwd / "still.png").string(),
                                         "--frames",      "40",
                                         "--window-size", "320x180",
                                         "--data-dir",    (cwd / "data").string(),
                                         "--input",       (base / "f9.txt").string()};
        args.insert(args.end(), scenes[i].begin(), scenes[i].end());
        GameRun r = runGame(args, {}, cwd.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(pngSize(readAll(cwd / "screenshot1.png")), std::make_pair(320, 180))
            << (scenes[i].empty() ? "the main menu" : scenes[i].back()) << ": no screenshot saved";
    }
    std::filesystem::remove_all(base);
}

}  // namespace

// A still that takes too long stops when asked, as the window does, and says it made no picture.
TEST(AppWindowTest, AShotStopsOnSigtermAndSigint) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "run through scripts/with-display.sh";
    std::string dir = dataDir();
    for (int sig : {SIGTERM, SIGINT}) {
        auto png = std::filesystem::path(dir) / "never.png";
        auto started = std::chrono::steady_clock::now();
        GameRun r = runGame({"--shot", png.string(), "--frames", "1000000", "--window-size", "320x180", "--data-dir",
                             (std::filesystem::path(dir) / "data").string()},
                            {}, {}, [sig](pid_t pid) {
                                std::this_thread::sleep_for(std::chrono::seconds(3));
                                ::kill(pid, sig);
                                // A run that ignores the request is ended here, and the test fails.
                                std::thread([pid] {
                                    std::this_thread::sleep_for(std::chrono::seconds(30));
                                    ::kill(pid, SIGKILL);
                                }).detach();
                            });
        auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(25)) << "signal " << sig << " was ignored";
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("--shot: stopped"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    std::filesystem::remove_all(dir);
}

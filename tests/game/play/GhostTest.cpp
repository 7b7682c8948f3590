// The ghost file: what goes in comes out, and a file that cannot be trusted is set aside.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include <unistd.h>

#include <functional>
#include "game/play/Ghost.h"

namespace {

namespace fs = std::filesystem;
using game::GhostPath;

// Pose i lies at x = 0.5i and z = -2i with heading 0.01i, so each pose differs from the others and
// the values between two poses are easy to work out.
GhostPath somePath(int level, int n) {
    GhostPath p;
    p.level = level;
    for (int i = 0; i < n; ++i)
        p.poses.push_back(
            {{0.5f * static_cast<float>(i), 0.1f, -2.0f * static_cast<float>(i)}, 0.01f * static_cast<float>(i)});
    return p;
}

std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written before the caller goes on.
void spit(const fs::path& f, const std::string& s) { std::ofstream(f, std::ios::binary) << s; }

class GhostFile : public ::testing::Test {
protected:
    GhostFile() { fs::create_directories(dir); }
    ~GhostFile() override {
        // The error code form reports a failed removal without throwing, as an exception must not
        // leave a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The process id and the test name keep tests running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qv-ghost-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared after dir because its initialiser reads it, and members are initialised in the
    // order of declaration.
    fs::path file = game::ghostFile(dir, 5);
};

TEST_F(GhostFile, KeepsThePathItWasGiven) {
    GhostPath path = somePath(5, 700);
    // An empty string means that the write succeeded; otherwise the string says why it failed.
    ASSERT_EQ(game::writeGhost(file, game::encodeGhost(path, "1.2.3")), "");
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    game::GhostRead r = game::loadGhost(file, "1.2.3", 5);
    ASSERT_TRUE(r.path) << r.error;
    ASSERT_EQ(r.path->poses.size(), 700u);
    EXPECT_EQ(r.path->poses[699].position, path.poses[699].position);
    EXPECT_EQ(r.path->poses[699].heading, path.poses[699].heading);
    // Four floats a pose come to 700 x 16 = 11200 bytes, so the limit leaves 800 for everything
    // else in the file.
    EXPECT_LT(fs::file_size(file), 12000u) << "70 s of driving";

    // Between poses the ghost moves on a straight line; past the end it stays put.
    game::GhostPose mid = r.path->at(0.15f);
    EXPECT_NEAR(mid.position.x, 0.75f, 1e-4f);
    EXPECT_NEAR(mid.heading, 0.015f, 1e-5f);
    EXPECT_EQ(r.path->at(1e6f).position, path.poses.back().position);
    EXPECT_EQ(r.path->at(-3.0f).position, path.poses.front().position);
}

TEST_F(GhostFile, NoFileIsNoGhostAndNoWarning) {
    game::GhostRead r = game::loadGhost(file, "1.2.3", 5);
    EXPECT_FALSE(r.path);
    EXPECT_EQ(r.error, "");
}

TEST_F(GhostFile, ADamagedForeignOrMisplacedFileIsSetAside) {
    const std::string good = game::encodeGhost(somePath(5, 50), "1.2.3");
    std::string flipped = good;
    // One bit changes in the middle while the length stays the same, so the size alone cannot give
    // the damage away.
    flipped[good.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"cut short", [&] { spit(file, good.substr(0, good.size() - 9)); }},
        {"a flipped byte", [&] { spit(file, flipped); }},
        {"another version", [&] { spit(file, game::encodeGhost(somePath(5, 50), "0.9")); }},
        {"another level", [&] { spit(file, game::encodeGhost(somePath(6, 50), "1.2.3")); }},
        {"no poses", [&] { spit(file, game::encodeGhost(somePath(5, 0), "1.2.3")); }},
        {"empty", [&] { spit(file, ""); }},
        {"something else", [&] { spit(file, "QVGHOST1 but then nothing of the kind"); }},
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        // Opening a FIFO to read it would wait for a writer that never comes.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
    };
    // The cases share one path, so each depends on the previous file having been moved away. The
    // FIFO comes after the folder, so it has to be set aside although a folder already stands
    // under the .bad name.
    for (const Case& c : cases) {
        c.make();
        game::GhostRead r = game::loadGhost(file, "1.2.3", 5);
        EXPECT_FALSE(r.path) << c.what;
        EXPECT_NE(r.error, "") << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what << ": set aside";
        EXPECT_TRUE(fs::exists(file.string() + ".bad")) << c.what;
        // With the file gone, a second load is the plain case of no ghost and has nothing to
        // report.
        EXPECT_EQ(game::loadGhost(file, "1.2.3", 5).error, "") << c.what << ": warned once";
    }
}

TEST_F(GhostFile, AFullDiskLeavesTheOldGhostAsItWas) {
    const std::string old = game::encodeGhost(somePath(5, 20), "1.2.3");
    ASSERT_EQ(game::writeGhost(file, old), "");
    // A file size limit fails the write the way a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering just the soft limit lets the process raise it again afterwards. 256 bytes is far
    // too little for 600 poses, and with the signal ignored the write returns an error instead of
    // ending the process.
    small.rlim_cur = 256;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string why = game::writeGhost(file, game::encodeGhost(somePath(5, 600), "1.2.3"));
    // The limit is lifted before the checks, so that it does not also apply to files written by
    // the test program itself.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_NE(why, "");
    EXPECT_EQ(slurp(file), old);
    EXPECT_FALSE(fs::exists(file.string() + ".part"));

    // A folder that is gone is no crash either.
    EXPECT_NE(game::writeGhost(dir / "gone" / "ghost5.qvg", old), "");
}

}  // namespace

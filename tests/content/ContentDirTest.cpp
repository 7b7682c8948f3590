// Where a run finds its levels and settings: the command line's folder, the installed copy beside
// the binary, then the build tree; nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ContentDir.h"

namespace {

namespace fs = std::filesystem;

// The root folder is named after the running test and exists only for its length.
class ContentDirTest : public testing::Test {
protected:
    // One folder per test: CTest runs the tests of this file side by side.
    fs::path root = fs::path(testing::TempDir()) /
                    (std::string("qv-content-dir-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears leftovers of an interrupted run, and lets a test call this again for
    // an empty tree. Only bin is made, so every content folder has to be filled on purpose.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    // A folder with what a run reads first.
    std::string fill(const fs::path& dir, bool withSettings = true) {
        fs::create_directories(dir / "levels");
        std::ofstream(dir / "levels" / "01.toml") << "# level\n";
        if (withSettings) std::ofstream(dir / "settings.toml") << "# settings\n";
        return dir.lexically_normal().string();
    }
    // Only the folder exists; no binary is written at this path.
    std::string exe() const { return (root / "bin" / "quorvant").string(); }
};

TEST_F(ContentDirTest, SearchOrder) {
    // Results are compared as text, so the expected path is normalised to one spelling.
    const std::string installed = (root / "share" / "quorvant").lexically_normal().string();
    const std::string build = (root / "build").string();
    const std::string given = (root / "given").string();
    struct Case {
        const char* name;
        bool fillGiven, fillInstalled, fillBuild;
        std::string requested;
        std::optional<std::string> found;
    };
    // The last two rows set a requested folder: it wins over the others when filled, and when
    // empty the search fails although both others hold content.
    const Case cases[] = {
        {"installed beside the binary", false, true, true, "", installed},
        {"the build tree when nothing is installed", false, false, true, "", build},
        {"nowhere", false, false, false, "", std::nullopt},
        {"the given folder wins", true, true, true, given, given},
        {"a given folder without content has no fallback", false, true, true, given, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, folders filled for one case would still be found in the next.
        SetUp();
        if (c.fillGiven) fill(given);
        if (c.fillInstalled) fill(installed);
        if (c.fillBuild) fill(build);
        auto s = content::findContentDir(c.requested, exe(), build);
        EXPECT_EQ(s.dir, c.found);
        // A failed search must list where it looked.
        EXPECT_TRUE(s.dir || !s.tried.empty());
    }
}

TEST_F(ContentDirTest, AFolderWithoutSettingsDoesNotHoldTheContentAndEveryPlaceTriedIsNamed) {
    const std::string build = (root / "build").string();
    fill(root / "share" / "quorvant", false);
    auto s = content::findContentDir("", exe(), build);
    EXPECT_FALSE(s.dir);
    // The order counts as well: installed copy first, then the build tree. With no folder
    // requested, none is listed.
    EXPECT_EQ(s.tried, (std::vector<std::string>{(root / "share" / "quorvant").lexically_normal().string(), build}));
}

// Runs against the real content folder, not a made-up one.
TEST(ContentDir, TheBuildTreeHoldsTheShippedContent) { EXPECT_TRUE(content::holdsContent(QV_CONTENT_DIR)); }

}  // namespace

// The level cards read their names from the level index while it matches the files, and from
// the files themselves where it does not: missing, damaged, or a file edited since.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/ContentDir.h"
#include "content/levels/LevelIndex.h"
#include "content/scenes/LevelCards.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a private copy of the shipped level files, points the content directory at it
// and asks for card titles. The tests write, damage or remove the copy's index and see from the
// title whether it came from the index or from the level file. The content directory is shared by
// the whole process, so it goes back to the shipped one before the copy is deleted.
class LevelCardsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        // The shipped index.toml is copied along with the levels, so a test has to overwrite or
        // remove it to have its own say.
        for (const auto& e : fs::directory_iterator(fs::path(QV_CONTENT_DIR) / "levels"))
            if (e.path().extension() == ".toml") fs::copy_file(e.path(), dir / "levels" / e.path().filename());
    }
    void TearDown() override {
        content::setContentDir(shipped);
        fs::remove_all(dir);
    }
    // The cards as a fresh menu reads them from the copy.
    const content::CardTitle& card(int level) {
        // The copy keeps one path while its index changes, so the directory first moves to the
        // shipped content and a title is asked for there before coming back.
        content::setContentDir(shipped);
        content::cardTitle(1);
        content::setContentDir(dir.string());
        return content::cardTitle(level);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Taken when the fixture is built, before a test moves the directory.
    std::string shipped = content::contentDir();
    fs::path dir = fs::temp_directory_path() / ("qv-level-cards-" + std::to_string(::getpid()));
};

TEST_F(LevelCardsTest, TheIndexNamesTheCardsWhileItsHashesMatch) {
    // The hash is that of the copied file's exact bytes, while name and town differ from the
    // file's "First Fare" and "Suburb", so the answer tells its source.
    std::string one = read(dir / "levels/01.toml");
    std::ofstream(dir / "levels/index.toml")
        << "01 = { hash = \"" << content::levelFileHash(one) << "\", town = \"harbour\", name = \"From The Index\" }\n";
    EXPECT_EQ(card(1).name, "From The Index");
    EXPECT_EQ(card(1).town, "Harbour");
    EXPECT_EQ(card(2).name, "Morning Loop") << "a level the index lacks is read from its file";
}

TEST_F(LevelCardsTest, AMissingDamagedOrStaleIndexFallsBackToTheLevelFiles) {
    std::string one = read(dir / "levels/01.toml");
    // A well-formed line whose hash is one too high: it can only be turned down by comparing it
    // with the file.
    const std::string stale = "01 = { hash = \"" + std::to_string(content::levelFileHash(one) + 1) +
                              "\", town = \"harbour\", name = \"Stale\" }\n";
    for (const std::string& index : {std::string(), std::string("01 = { hash = "), stale}) {
        fs::remove(dir / "levels/index.toml");
        // The empty entry writes nothing after the removal, which makes the case of the missing
        // index.
        if (!index.empty()) std::ofstream(dir / "levels/index.toml") << index;
        EXPECT_EQ(card(1).name, "First Fare") << index;
        EXPECT_EQ(card(1).town, "Suburb") << index;
        EXPECT_FALSE(card(1).unavailable) << index;
    }
}

}  // namespace

// The level cards' index: the shipped one matches the shipped level files, and a damaged one
// is refused with its file and line, so the cards fall back to the level files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "content/levels/LevelIndex.h"

namespace {

// Builds the index text afresh from the level files and holds the stored index.toml against it,
// then feeds the parser good, damaged and partial text. Parsing and reading report failure twice
// over: the result tests false, and the error string passed in carries the place and the field at
// fault. The first test can also write the index, when an environment variable asks for it.
const std::string kLevels = std::string(QV_CONTENT_DIR) + "/levels";

TEST(LevelIndex, ShippedIndexMatchesTheLevelFiles) {
    std::string want = content::levelIndexText(kLevels);
    // Both sides are compared byte for byte, hence the binary mode. A missing index.toml reads as
    // an empty string and fails the comparison like a stale one.
    std::ifstream in(kLevels + "/index.toml", std::ios::binary);
    std::string have((std::istreambuf_iterator<char>(in)), {});
    if (have != want && std::getenv("QV_WRITE_LEVEL_INDEX")) {
        std::ofstream(kLevels + "/index.toml", std::ios::binary) << want;
        // Takes over the text just written, so the rewriting run itself passes.
        have = want;
    }
    EXPECT_EQ(have, want) << "a level file changed: QV_WRITE_LEVEL_INDEX=1 rewrites content/levels/index.toml";
    std::string error;
    // Parses the generated text rather than the stored one, so a stale index cannot upset the
    // checks below.
    auto index = content::parseLevelIndex(want, "index.toml", error);
    ASSERT_TRUE(index) << error;
    // Entries sit at their own level number, not one below it.
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE((*index)[static_cast<std::size_t>(n)]) << "level " << n;
    EXPECT_EQ((*index)[1]->name, "First Fare");
    EXPECT_EQ((*index)[11]->town, content::Town::Harbour);
}

TEST(LevelIndex, DamagedLinesAreRefusedWithTheirFileLineAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"01 = { hash = \"1\", town = \"suburb\", name = \"A\" }\n02 = { hash = ", "index.toml:2:"},
        {"\n00 = { hash = \"1\", town = \"suburb\", name = \"A\" }", "index.toml:2: 00.level"},
        {"21 = { hash = \"1\", town = \"suburb\", name = \"A\" }", "21.level"},
        {"x1 = { hash = \"1\", town = \"suburb\", name = \"A\" }", "x1.level"},
        {"01 = \"First Fare\"", "01.hash"},
        {"01 = { hash = \"12g\", town = \"suburb\", name = \"A\" }", "01.hash"},
        {"01 = { hash = 12, town = \"suburb\", name = \"A\" }", "01.hash"},
        {"01 = { hash = \"1\", town = \"moon\", name = \"A\" }", "01.town"},
        {"01 = { hash = \"1\", town = \"suburb\", name = \"\" }", "01.name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(content::parseLevelIndex(c.text, "index.toml", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    auto partial = content::parseLevelIndex("07 = { hash = \"42\", town = \"harbour\", name = \"B\" }", "i", error);
    ASSERT_TRUE(partial) << error;
    // Levels without a line stay empty, and that is no error.
    EXPECT_FALSE((*partial)[6]);
    EXPECT_EQ((*partial)[7]->hash, 42u);
    EXPECT_FALSE(content::readLevelIndex("/nonexistent", error));
    EXPECT_NE(error.find("/nonexistent/index.toml:0"), std::string::npos) << error;
}

}  // namespace

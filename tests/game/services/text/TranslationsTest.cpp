/*
 * Checks the path from a compiled catalogue to the text a player sees. Small catalogues are built
 * in memory, with moFile laying out the bytes, and are parsed directly or written to a temporary
 * folder for the translator to find. The language comes from the saved choice, or from the locale
 * variables when no usable choice is saved. A text with no translation comes back as a null
 * pointer, which stands for showing the English source. The last test reads the real catalogues
 * and compares their value slots.
 */
#include "game/services/text/Translations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/prefs/PrefsStore.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/shared/SavedKeys.h"

namespace {

// A catalogue as msgfmt writes it: header, the two tables, then the texts.
std::string moFile(const std::vector<std::pair<std::string, std::string>>& texts) {
    // The header is seven 32-bit words. The zero fill supplies the ones not written below.
    std::string out(28, '\0');
    // Looks up out.data() on each call, because resizing and appending can move the buffer. Values
    // are written in the machine's own byte order.
    auto put = [&out](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    std::uint32_t n = std::uint32_t(texts.size());
    put(0, 0x950412de);
    put(8, n);
    // The table of source texts follows the header, then the table of translations, each with 8
    // bytes per text. For two texts the tables start at 28 and 44, and the first text at 60.
    put(12, 28);
    put(16, 28 + 8 * n);
    out.resize(28 + 16 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& s = side ? texts[i].second : texts[i].first;
            // Picks the table by side and the entry by i: with two texts, the second translation
            // has its entry at 28 + 16 + 8 = 52.
            std::size_t at = 28 + 8 * n * side + 8 * i;
            // The length leaves out the closing zero byte. The offset is the current size, so both
            // must be written before the text is appended.
            put(at, std::uint32_t(s.size()));
            put(at + 4, std::uint32_t(out.size()));
            out += s;
            out += '\0';
        }
    }
    return out;
}

TEST(Catalogue, ReadsTextsAndSkipsTheHeaderAndEmptyOnes) {
    // The plural entry gives explicit lengths, since a string built from a plain literal would end
    // at the inner zero. They count bytes: 4 + 1 + 5 = 10, and 6 + 1 + 7 = 14 because ü takes two
    // bytes in UTF-8.
    auto load = game::Catalogue::parse(moFile({{"", "Content-Type: text/plain\n"},
                                               {"Back", "Zurück"},
                                               {"New", ""},
                                               {std::string("coin\0coins", 10), std::string("Münze\0Münzen", 14)}}),
                                       "de.mo");
    ASSERT_TRUE(load.catalogue) << load.error;
    EXPECT_EQ(*load.catalogue->find("Back"), "Zurück");
    EXPECT_EQ(load.catalogue->find("New"), nullptr) << "an untranslated text shows in English";
    EXPECT_EQ(load.catalogue->find(""), nullptr);
    EXPECT_EQ(*load.catalogue->find("coin"), "Münze") << "a plural entry by its first form";
}

TEST(Catalogue, ADamagedFileIsRefusedWithItsNameAndNoCrash) {
    std::string good = moFile({{"Back", "Zurück"}});
    std::string farOffset = good, hugeCount = good;
    // Large enough that adding a length to it as a signed 32-bit number, or multiplying it by the
    // entry size in 32 bits, would overflow. A bounds check done that way could let the file
    // through.
    std::uint32_t bad = 0x7fffffff;
    // The translation table of a one-text file starts at 28 + 8, and 4 bytes on is the offset of
    // its first entry.
    std::memcpy(farOffset.data() + 28 + 8 + 4, &bad, 4);
    std::memcpy(hugeCount.data() + 8, &bad, 4);
    // The intact file is 57 bytes long and its translation fills bytes 49 to 55, so dropping the
    // last four cuts into the text. Ten bytes keep the leading number but not the header, hence a
    // different message.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a compiled catalogue"},         {"hello world, not a catalogue", "not a compiled catalogue"},
        {good.substr(0, 10), "header cut short"}, {good.substr(0, good.size() - 4), "outside the file"},
        {farOffset, "outside the file"},          {hugeCount, "more texts"}};
    for (const auto& [bytes, why] : cases) {
        auto load = game::Catalogue::parse(bytes, "po/de.mo");
        EXPECT_FALSE(load.catalogue);
        EXPECT_NE(load.error.find("po/de.mo"), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(why), std::string::npos) << load.error;
    }
}

TEST(PlayerChoice, TheSystemLanguageFollowsTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang, *out;
    };
    // LC_ALL, LC_MESSAGES and LANG are tried in that order, and the first non-empty one is the
    // locale. The LANGUAGE list goes ahead of it: "it:fr:de" skips Italian, which the game lacks,
    // and takes French. If nothing in the list fits, the locale decides, and English is the last
    // resort.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "fr"},
        {nullptr, "de_AT@euro", "fr_FR", "en_US", "de"},
        {"", "", "", "fr", "fr"},  // empty is unset
        {"it:fr:de", nullptr, nullptr, "en_GB.UTF-8", "fr"},
        {"de", nullptr, nullptr, "C.UTF-8", "en"},  // the C locale translates nothing
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "en"},
        {"it", nullptr, nullptr, "fr_FR", "fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::systemLanguage(c.language, c.lcAll, c.lcMessages, c.lang), c.out)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(PlayerChoice, ASavedLanguageOutOfRangeShowsTheSystemOne) {
    auto prefs = engine::PrefsStore::inMemory();
    // Read before anything is saved, so the test holds whatever language the machine is set to.
    std::string system = game::shownLanguage(*prefs);
    for (int v : {0, 4, -1, 99}) {
        prefs->setInt(game::keys::Language, v);
        EXPECT_EQ(game::shownLanguage(*prefs), system) << v;
    }
    // Choosing a language must also overwrite the bad number left by the loop.
    game::chooseLanguage(*prefs, "fr");
    EXPECT_EQ(game::shownLanguage(*prefs), "fr");
}

class Translator : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv-translator";
    std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::inMemory();
    void SetUp() override {
        // The folder has a fixed name, so what an earlier test wrote is removed first. A damaged
        // catalogue from one test would otherwise show up in another.
        std::filesystem::remove_all(dir);
        write("de", moFile({{"Back", "Zurück"}}));
    }
    void write(const std::string& l, const std::string& bytes) {
        // The catalogue sits in folders below dir, which must exist before the stream can create
        // the file.
        auto path = game::cataloguePath(dir, l);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    game::GameTranslator make(std::vector<std::filesystem::path> dirs) {
        // The translator gets a function rather than the store, and reads the choice through this
        // fixture. The fixture must therefore outlive it.
        return game::GameTranslator([this]() -> const engine::PrefsStore& { return *prefs; }, std::move(dirs));
    }
};

TEST_F(Translator, FollowsTheSavedLanguageAndShowsEnglishWhereACatalogueFails) {
    write("fr", "damaged");
    // The folder without catalogues comes first, so German is found only if the search goes on to
    // the next one.
    auto t = make({dir / "missing", dir});
    // German comes up twice to show that a failed French catalogue and a spell of English don't
    // stop it from loading again.
    const std::pair<const char*, const char*> cases[] = {{"de", "Zurück"},
                                                         {"fr", "Back"},  // damaged
                                                         {"en", "Back"},
                                                         {"de", "Zurück"}};
    for (const auto& [language, shown] : cases) {
        game::chooseLanguage(*prefs, language);
        const std::string* found = t.find("Back");
        EXPECT_EQ(found ? *found : std::string("Back"), shown) << language;
    }
    auto none = make({dir / "missing"});
    game::chooseLanguage(*prefs, "de");
    EXPECT_EQ(none.find("Back"), nullptr);
}

// The shipped catalogues: a translation keeps each {N} of its source, or a value goes missing.
TEST(ShippedCatalogues, EveryTranslationKeepsItsSlots) {
    std::regex slot(R"(\{[1-9]\})");
    auto slots = [&slot](const std::string& s) {
        // A multiset ignores the order but counts repeats: "{2} of {1}" matches "{1} of {2}",
        // while a text that uses {1} twice needs both in its translation.
        std::multiset<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), slot); it != std::sregex_iterator(); ++it)
            out.insert(it->str());
        return out;
    };
    for (const char* l : {"de", "fr"}) {
        auto load = game::Catalogue::read(game::cataloguePath(QV_LOCALE_DIR, l));
        ASSERT_TRUE(load.catalogue) << load.error;
        // The loop below would pass on an empty catalogue, so a fair number of texts is required
        // first.
        EXPECT_GT(load.catalogue->size(), 50u);
        for (const auto& [from, to] : load.catalogue->texts())
            EXPECT_EQ(slots(from), slots(to)) << from << " -> " << to;
    }
}

}  // namespace

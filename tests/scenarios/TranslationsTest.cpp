// Every text a player meets on the shipped screens reads in German and French, and a change of
// language shows on the next frame. With QV_SHOWN_TEXTS=<file> the walk also writes the texts
// it met there, for scripts/update-po.sh.
#include "scenarios/Scenario.h"

#include <fstream>
#include <regex>
#include <set>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UI.h"
#include "game/services/text/Translations.h"
#include "game/shared/SavedKeys.h"

namespace scenario {
namespace {

// Digits, symbols and empty texts read the same in every language.
bool needsWords(const std::string& s) {
    // Reading the text as unsigned char keeps std::isalpha defined for UTF-8 bytes. A byte from
    // 0x80 up is part of a non-ASCII character and counts as a word too, so "12:30" needs no
    // translation but "é" does.
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// Turns a format into a pattern for its filled-in texts: "Level {1}" becomes "Level (.+)", which
// matches "Level 11". Escaping must come first, or the inserted "(.+)" would itself be escaped; it
// leaves braces alone, so the slots can still be found afterwards. A slot filled with nothing does
// not match.
std::regex patternOf(const std::string& format) {
    static const std::regex special(R"([.^$|()\[\]*+?\\])"), slot(R"(\\?\{[1-9]\\?\})");
    std::string escaped = std::regex_replace(format, special, R"(\$&)");
    return std::regex(std::regex_replace(escaped, std::regex(R"(\{[1-9]\})"), "(.+)"));
}

// The formats ("Level {1}") of a catalogue and of the template, whose filled-in texts count as theirs.
std::vector<std::regex> formats(const game::Catalogue& c) {
    std::vector<std::regex> out;
    // A set, because the catalogue and the template share most of their source texts and each
    // pattern is needed once.
    std::set<std::string> sources;
    for (const auto& [from, to] : c.texts()) sources.insert(from);
    std::ifstream pot(std::string(QV_SOURCE_DIR) + "/po/quorvant.pot");
    // The prefix msgid " takes 7 characters and the closing quote one, so a line of exactly 8 is
    // an empty msgid, such as the header's, and is skipped. From msgid "PLAY", 12 long, substr(7,
    // 4) leaves PLAY.
    for (std::string line; std::getline(pot, line);)
        if (line.rfind("msgid \"", 0) == 0 && line.size() > 8) sources.insert(line.substr(7, line.size() - 8));
    // Texts without a slot get no pattern; an exact lookup in the catalogue finds those.
    for (const std::string& s : sources)
        if (std::regex_search(s, std::regex(R"(\{[1-9]\})"))) out.push_back(patternOf(s));
    return out;
}

// A catalogue that cannot be read fails the test but comes back empty, so the caller can carry on
// without a null check.
game::Catalogue catalogue(const char* l) {
    auto load = game::Catalogue::read(game::cataloguePath(QV_LOCALE_DIR, l));
    EXPECT_TRUE(load.catalogue) << load.error;
    return load.catalogue ? std::move(*load.catalogue) : game::Catalogue{};
}

class Translations : public Scenario {
protected:
    Translations() { game::chooseLanguage(engine.prefs(), "en"); }
    // Hidden panels too: their texts show later as they are now.
    void gather() {
        // Takes the source text, not the translated one on screen, because the catalogues are
        // looked up by source.
        for (engine::UIText* t : engine.scene().all<engine::UIText>()) seen.insert(t->text);
    }
    void walkMenus() {
        openMainMenu();
        seconds(7);
        gather();
        // The comma puts the gather inside the loop, so the texts are collected after each tap,
        // before the next one changes the screen.
        for (const char* b : {"SettingsButton", "CloseSettings", "RateUsButton"}) tap(b), gather();
        seconds(4);
        gather();
        for (const char* b :
             {"CloseRateUs", "RateUsButton", "StarButton", "FollowUpButton", "QuitButton", "QuitNo", "PlayButton"})
            tap(b), gather();
        seconds(1);
        for (const char* b : {"PaintAndTyres", "ShopDone", "SelectBus"}) tap(b), gather();
        seconds(1);
        gather();
    }
    void walkLevels() {
        for (int level : {1, 11}) {
            startLevel({.level = level, .mode = 4, .autopilot = false});
            frames(2);
            gather();
            // Tapped only if shown, as a level need not open with either panel.
            for (const char* b : {"ModeInstructionCloseBtn", "TutorialCloseBtn"})
                if (shown(b)) tap(b);
            seconds(5);
            gather();
            tap("PauseBtn");
            frames(2);
            gather();  // the advert that comes with the pause
            closeAdvert();
            gather();
        }
    }
    std::set<std::string> seen;
};

TEST_F(Translations, EveryShownTextHasItsGermanAndFrenchTranslation) {
    walkMenus();
    walkLevels();
    const auto de = catalogue("de"), fr = catalogue("fr");
    const auto deFormats = formats(de), frFormats = formats(fr);
    // An exact entry counts first; otherwise the whole text must fit one format, not just a part
    // of it.
    auto covered = [](const game::Catalogue& c, const std::vector<std::regex>& fmts, const std::string& s) {
        return c.find(s) ||
               std::any_of(fmts.begin(), fmts.end(), [&](const auto& f) { return std::regex_match(s, f); });
    };
    std::string missing;
    std::ofstream dump;
    // Without the variable the file is never opened: the first write fails and leaves the stream
    // false, so the later ones are skipped.
    if (const char* path = std::getenv("QV_SHOWN_TEXTS")) dump.open(path);
    for (const std::string& s : seen) {
        if (!needsWords(s)) continue;
        // Filled-in texts stay out of the dump, since "Level 11" is only an instance of "Level
        // {1}".
        bool formatted =
            std::any_of(deFormats.begin(), deFormats.end(), [&](const auto& f) { return std::regex_match(s, f); });
        // A line break is written as a backslash and an n, keeping one text to a line.
        if (dump && !formatted) dump << std::regex_replace(s, std::regex("\n"), "\\n") << '\n';
        if (!covered(de, deFormats, s)) missing += "\n  de: \"" + s + "\"";
        if (!covered(fr, frFormats, s)) missing += "\n  fr: \"" + s + "\"";
    }
    EXPECT_GT(seen.size(), 50u) << "the walk met too few texts to mean anything";
    EXPECT_TRUE(missing.empty()) << "untranslated (run scripts/update-po.sh, then fill in po/*.po):" << missing;
}

TEST_F(Translations, AChangedLanguageShowsOnTheNextFrame) {
    openMainMenu();
    seconds(7);
    engine::GameObject* button = live("PlayButton");
    ASSERT_NE(button, nullptr);
    engine::UIText* play = button->getComponentInChildren<engine::UIText>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->shown(), "PLAY");
    // English comes last to show that a translated text also returns to its source.
    const std::pair<const char*, const char*> cases[] = {{"de", "SPIELEN"}, {"fr", "JOUER"}, {"en", "PLAY"}};
    for (const auto& [language, expected] : cases) {
        game::chooseLanguage(engine.prefs(), language);
        frames(1);
        EXPECT_EQ(play->shown(), expected);
        EXPECT_EQ(play->text, "PLAY") << "the source text stays English: tests and logs read it";
    }
}

}  // namespace
}  // namespace scenario

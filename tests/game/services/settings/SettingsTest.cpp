// The settings file: the shipped one is complete; a missing or bad entry is named with its file
// and line and replaced by the built-in default, and the rest of the file still counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/settings/SettingsFile.h"

namespace {

using game::GameSettings;
using game::parseSettings;

// A complete file in the shipped layout, with one line replaced or dropped.
std::string fileWith(const std::string& find, const std::string& replace) {
    // Starting from the shipped file keeps these tests tied to its real layout: an entry renamed
    // there makes the search below fail.
    std::ifstream in(std::string(QV_CONTENT_DIR) + "/settings.toml");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    // Replaces from the match to the end of its line and keeps the newline, so later lines hold
    // their numbers even when the replacement is empty. The first match in the text is the one
    // taken. Without the check, replace would throw on a position past the end.
    if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, replace);
    return text;
}

int lineOf(const std::string& text, const std::string& what) {
    auto at = text.find(what);
    // Lines count from 1: a match on the third line has two newlines before it and gives 3. The
    // text has to contain what is looked for, as its position is used unchecked.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

TEST(SettingsTest, TheShippedFileIsCompleteAndSound) {
    auto load = game::loadSettings(std::string(QV_CONTENT_DIR) + "/settings.toml");
    // The streamed text is evaluated only when the expectation fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    GameSettings d;
    // The shipped values must equal the built-in defaults, so a change to one has to be made in
    // the other too.
    EXPECT_EQ(load.settings.appID, d.appID);
    EXPECT_EQ(load.settings.storeLink, d.storeLink);
    EXPECT_EQ(load.settings.network, "auto");
    EXPECT_EQ(load.settings.adLoadDelay, 1.0);
}

TEST(SettingsTest, ValuesOfTheFileAreTaken) {
    std::string text = fileWith("store = ", "store = \"https://store.example.net/app/quorvant\"");
    // Cuts from load_delay to video_length and puts the new line between. Any other entry lying
    // between the two would be lost and reported as missing, so they have to stay neighbours in
    // the file.
    text = text.substr(0, text.find("load_delay")) + "load_delay = 2\n" + text.substr(text.find("video_length"));
    auto load = parseSettings(text, "custom.toml");
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    EXPECT_EQ(load.settings.storeLink, "https://store.example.net/app/quorvant");
    EXPECT_EQ(load.settings.adLoadDelay, 2.0);  // an integer where a number is wanted
}

TEST(SettingsTest, BadOrMissingEntriesAreNamedAndFallBackToTheirDefault) {
    struct Case {
        const char* find;
        const char* replace;
        const char* lineOfText;  // the line the message must name
        const char* message;     // the part after "file:line: "
    };
    // A wrong value is reported at its own line, while a missing entry has none and is reported at
    // the header of its table, here [links]. Some messages are cut short, since they are compared
    // as beginnings.
    const Case cases[] = {
        {"app_id =", "app_id = 42", "app_id = 42",
         "adverts.app_id: expected a string, found an integer; using the default \"quorvant-desktop-app\""},
        {"app_id =", "app_id = \"\"", "app_id = \"\"", "adverts.app_id: is empty; using the default"},
        {"store =", "store = \"market://details\"", "store = \"market",
         "links.store: \"market://details\" is not a web address (http:// or https://); using the default "
         "\"https://example.org/quorvant\""},
        {"network =", "network = \"sometimes\"", "network = \"sometimes\"",
         "adverts.desktop.network: \"sometimes\" must be \"auto\", \"online\" or \"offline\"; using the default "
         "\"auto\""},
        {"load_delay =", "load_delay = -3", "load_delay = -3",
         "adverts.desktop.load_delay: must not be negative; using the default 1"},
        {"video_fills =", "video_fills = \"yes\"", "video_fills = \"yes\"",
         "adverts.desktop.video_fills: expected true or false, found a string; using the default true"},
        {"privacy_policy =", "", "[links]", "links.privacy_policy: missing; using the default"},
        {"banner_one =", "banner_uno = \"https://example.org/x\"", "banner_uno",
         "promotion.banner_uno: unknown entry, ignored"},
        {"quality =", "quality = \"ultra\"", "quality = \"ultra\"",
         "graphics.quality: \"ultra\" must be \"auto\", \"low\", \"medium\" or \"high\"; using the default \"auto\""},
        {"frame_cap =", "frame_cap = 144", "frame_cap = 144",
         "graphics.frame_cap: must be 30 or 60; using the default 60"},
        {"effects_volume =", "effects_volume = 1.5", "effects_volume = 1.5",
         "sound.effects_volume: must be from 0 to 1; using the default 1"},
        {"tilt_sensitivity =", "tilt_sensitivity = 0", "tilt_sensitivity = 0",
         "steering.tilt_sensitivity: must be from 0.25 to 3; using the default 1"},
        {"tilt_dead_zone =", "tilt_dead_zone = -0.1", "tilt_dead_zone = -0.1",
         "steering.tilt_dead_zone: must be from 0 to 0.5; using the default 0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replace);
        std::string text = fileWith(c.find, c.replace);
        auto load = parseSettings(text, "settings.toml");
        ASSERT_FALSE(load.messages.empty());
        std::string want = "settings.toml:" + std::to_string(lineOf(text, c.lineOfText)) + ": " + c.message;
        bool found = false;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the wanted text. All messages are searched because one edit can cause
        // several: renaming banner_one gives an unknown entry and also leaves banner_one missing.
        for (auto& m : load.messages) found = found || m.rfind(want, 0) == 0;
        EXPECT_TRUE(found) << "wanted: " << want << "\ngot: " << load.messages.front();
    }
    // The bad entry takes its default; the others keep the file's values.
    auto load = parseSettings(fileWith("app_id =", "app_id = 42") + "\n", "settings.toml");
    EXPECT_EQ(load.settings.appID, GameSettings{}.appID);
    // One bad entry must not throw away the rest of its table.
    EXPECT_EQ(load.settings.interstitialID, "quorvant-desktop-interstitial");
}

TEST(SettingsTest, AMissingTableNamesEveryEntryOfIt) {
    std::string text = fileWith("[promotion]", "[promo]");
    auto load = parseSettings(text, "s.toml");
    int missing = 0;
    // With the table's header gone there is no line to point at, so these messages go straight
    // from the file name to the entry. Each one that matches adds 1 to the count.
    for (auto& m : load.messages)
        missing += m.rfind("s.toml: promotion.", 0) == 0 && m.find(": missing;") != std::string::npos;
    // This is the number of entries in the promotion table, so it has to follow when one is added
    // or removed.
    EXPECT_EQ(missing, 8);
}

TEST(SettingsTest, AnUnreadableFileGivesTheDefaultsWithOneMessage) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* message;
    };
    const Case cases[] = {{"no file", "", "cannot be read; using the built-in default for every entry"},
                          {"not TOML", "[adverts\napp_id = 1\n", "using the built-in default for every entry"}};
    auto dir = std::filesystem::temp_directory_path() / ("qv-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / "settings.toml";
        // Clears what an earlier case left, so that the first case really finds no file.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is loaded.
        if (!c.text.empty()) std::ofstream(file) << c.text;
        auto load = game::loadSettings(file);
        // One message covers the whole file; the entries are not each reported as missing on top
        // of it.
        ASSERT_EQ(load.messages.size(), 1u);
        EXPECT_EQ(load.messages[0].rfind(file.string() + (c.text.empty() ? ": " : ":1: "), 0), 0u) << load.messages[0];
        EXPECT_NE(load.messages[0].find(c.message), std::string::npos) << load.messages[0];
        EXPECT_EQ(load.settings.storeLink, GameSettings{}.storeLink);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(SettingsTest, AHarshLimitBelowTheComfortableOneIsRefusedByLine) {
    // The search text includes the value, so the shipped file has to say exactly 3.0 here. The new
    // 1.0 lies below the comfortable limit of 1.5.
    auto load = parseSettings(fileWith("harsh_accel = 3.0", "harsh_accel = 1.0"), "s.toml");
    ASSERT_EQ(load.messages.size(), 1u);
    const std::string& m = load.messages[0];
    EXPECT_EQ(m.rfind("s.toml:", 0), 0u) << m;
    EXPECT_NE(m.find("rating.harsh_accel: must be more than rating.comfortable_accel"), std::string::npos) << m;
    // Only the harsh limit goes back to its default of 3.0, which restores the order of the two;
    // the comfortable one keeps its 1.5.
    EXPECT_EQ(load.settings.harshAccel, 3.0);
    EXPECT_EQ(load.settings.comfortableAccel, 1.5);
}

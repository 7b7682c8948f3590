/*
 * Loads the settings from a table of known entries: kEntries ties each TOML table and key to a
 * GameSettings member and a check. loadSettings() reads the bytes and hands them to
 * parseSettings(), which parses them and lets Reader fill a SettingsLoad that starts out with the
 * built-in defaults. A value is assigned only once its type and check have passed, so a rejected
 * one leaves the default in place and adds a message. A file that cannot be read or parsed yields
 * the defaults throughout, with one message.
 */
#include "game/services/settings/SettingsFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>

#include <toml++/toml.h>

namespace game {

namespace {

using StringField = std::string GameSettings::*;
using BoolField = bool GameSettings::*;
using NumberField = double GameSettings::*;

// The rule a value must meet beyond its type. The string form of problem() knows NonEmpty, Link,
// Network and Quality, the number form the others except Any. A check paired with the wrong kind
// of field is passed over without a message, so the two must match in kEntries.
enum class Check {
    Any,
    NonEmpty,
    Link,
    Network,
    NonNegative,
    Positive,
    Quality,
    FrameCap,
    Unit,
    Sensitivity,
    DeadZone
};

// The type held in field decides, through std::visit, which TOML type is expected and how the
// default is printed. A table name may be a dotted path such as "adverts.desktop".
struct Entry {
    const char* table;
    const char* key;
    std::variant<StringField, BoolField, NumberField> field;
    Check check = Check::Any;
};

// The file's layout: every entry the game knows, with the field it fills.
const Entry kEntries[] = {
    {"adverts", "app_id", &GameSettings::appID, Check::NonEmpty},
    {"adverts", "banner_id", &GameSettings::bannerID, Check::NonEmpty},
    {"adverts", "interstitial_id", &GameSettings::interstitialID, Check::NonEmpty},
    {"adverts", "video_game_id", &GameSettings::reelcastAdID},  // may be empty: the facade says so
    {"adverts.desktop", "banners_fill", &GameSettings::bannersFill},
    {"adverts.desktop", "interstitial_fills", &GameSettings::interstitialFills},
    {"adverts.desktop", "video_fills", &GameSettings::videoFills},
    {"adverts.desktop", "rewarded_fills", &GameSettings::rewardedFills},
    {"adverts.desktop", "load_delay", &GameSettings::adLoadDelay, Check::NonNegative},
    {"adverts.desktop", "video_length", &GameSettings::videoLength, Check::Positive},
    {"adverts.desktop", "network", &GameSettings::network, Check::Network},
    {"links", "store", &GameSettings::storeLink, Check::Link},
    {"links", "privacy_policy", &GameSettings::privacyPolicyLink, Check::Link},
    {"links", "more_games", &GameSettings::moreGamesLink, Check::Link},
    {"promotion", "banner_one", &GameSettings::bannerPromoOne, Check::Link},
    {"promotion", "banner_two", &GameSettings::bannerPromoTwo, Check::Link},
    {"promotion", "banner_three", &GameSettings::bannerPromoThree, Check::Link},
    {"promotion", "banner_four", &GameSettings::bannerPromoFour, Check::Link},
    {"promotion", "complete_one", &GameSettings::completePromoOne, Check::Link},
    {"promotion", "fail_two", &GameSettings::failPromoTwo, Check::Link},
    {"promotion", "pause_three", &GameSettings::pausePromoThree, Check::Link},
    {"promotion", "settings_five", &GameSettings::settingsPromoFive, Check::Link},
    {"graphics", "quality", &GameSettings::quality, Check::Quality},
    {"graphics", "frame_cap", &GameSettings::frameCap, Check::FrameCap},
    {"sound", "music_volume", &GameSettings::musicVolume, Check::Unit},
    {"sound", "effects_volume", &GameSettings::effectsVolume, Check::Unit},
    {"steering", "buttons_sensitivity", &GameSettings::steerSensitivityButtons, Check::Sensitivity},
    {"steering", "wheel_sensitivity", &GameSettings::steerSensitivityWheel, Check::Sensitivity},
    {"steering", "tilt_sensitivity", &GameSettings::steerSensitivityTilt, Check::Sensitivity},
    {"steering", "tilt_dead_zone", &GameSettings::tiltDeadZone, Check::DeadZone},
    {"rating", "comfortable_accel", &GameSettings::comfortableAccel, Check::Positive},
    {"rating", "harsh_accel", &GameSettings::harshAccel, Check::Positive},
    {"rating", "comfort_drain", &GameSettings::comfortDrain, Check::Positive},
    {"rating", "comfort_recover", &GameSettings::comfortRecover, Check::NonNegative},
    {"rating", "comfort_line", &GameSettings::comfortLine, Check::Unit},
};

const char* typeName(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        // TOML has separate types for dates, times and the two together; they share this wording.
        default: return "a date or time";
    }
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Formats one field for the end of a message: strings in quotes, booleans as words, numbers as a
// stream prints them, so 5.0 appears as 5.
std::string shown(const GameSettings& d, const Entry& e) {
    return std::visit(
        [&](auto field) -> std::string {
            using T = std::remove_cvref_t<decltype(d.*field)>;
            if constexpr (std::is_same_v<T, std::string>) return inQuotes(d.*field);
            else if constexpr (std::is_same_v<T, bool>) return d.*field ? "true" : "false";
            else {
                std::ostringstream os;
                os << d.*field;
                return os.str();
            }
        },
        e.field);
}

// Empty when the value is acceptable, else what is wrong with it.
std::string problem(const Entry& e, const std::string& s) {
    switch (e.check) {
        case Check::NonEmpty: return s.empty() ? "is empty" : "";
        case Check::Link:
            return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0
                       ? ""
                       : "is not a web address (http:// or https://)";
        case Check::Network:
            return s == "auto" || s == "online" || s == "offline" ? "" : "must be \"auto\", \"online\" or \"offline\"";
        case Check::Quality:
            return s == "auto" || s == "low" || s == "medium" || s == "high"
                       ? ""
                       : "must be \"auto\", \"low\", \"medium\" or \"high\"";
        default: return "";
    }
}
std::string problem(const Entry& e, double v) {
    // Must come first: TOML allows nan, and since comparisons such as nan < 0 are false, it would
    // slip through the range tests below.
    if (!std::isfinite(v)) return "is not a finite number";
    if (e.check == Check::NonNegative && v < 0) return "must not be negative";
    if (e.check == Check::Positive && v <= 0) return "must be more than 0";
    if (e.check == Check::FrameCap && v != 30 && v != 60) return "must be 30 or 60";
    if (e.check == Check::Unit && (v < 0 || v > 1)) return "must be from 0 to 1";
    if (e.check == Check::Sensitivity && (v < 0.25 || v > 3)) return "must be from 0.25 to 3";
    if (e.check == Check::DeadZone && (v < 0 || v > 0.5)) return "must be from 0 to 0.5";
    return "";
}

// Works from both sides. readEntry() goes from the known entries to the file and so finds missing
// and bad values; reportUnknown() goes from the file to the known entries and finds names that
// match none. Results go straight into the caller's SettingsLoad through out_, which must outlive
// the reader.
class Reader {
public:
    Reader(std::string file, SettingsLoad& out) : file_(std::move(file)), out_(out) {}

    void read(const toml::table& root) {
        for (const Entry& e : kEntries) readEntry(root, e);
        reportUnknown(root, "");
        // The comfort meter drains between the two: a harsh limit below the comfortable one is no band.
        GameSettings& set = out_.settings;
        // Has to wait until both values are read, as either may be a default: comfortable_accel =
        // 4 alone meets the default harsh limit of 3, and both go back to 1.5 and 3. Equal values
        // are refused too.
        if (set.harshAccel <= set.comfortableAccel) {
            // The node is null when the file has no harsh_accel, and the message then names the
            // file without a line.
            const toml::node* n = root.at_path("rating.harsh_accel").node();
            out_.messages.push_back((n ? where(n->source()) : file_) +
                                    ": rating.harsh_accel: must be more than rating.comfortable_accel; using the "
                                    "defaults for both");
            set.harshAccel = GameSettings{}.harshAccel;
            set.comfortableAccel = GameSettings{}.comfortableAccel;
        }
    }

private:
    std::string where(const toml::source_region& r) const {
        return r.begin.line ? file_ + ":" + std::to_string(r.begin.line) : file_;
    }
    void say(const toml::source_region& r, const Entry& e, const std::string& what) {
        out_.messages.push_back(where(r) + ": " + e.table + "." + e.key + ": " + what + "; using the default " +
                                shown(GameSettings{}, e));
    }

    void readEntry(const toml::table& root, const Entry& e) {
        // at_path() follows the dots into nested tables. The result is null when the path is
        // absent or names something other than a table, and each entry belonging there is then
        // reported as missing.
        const toml::table* table = root.at_path(e.table).as_table();
        const toml::node* node = table ? table->get(e.key) : nullptr;
        if (!node) {
            // Point at the table the entry belongs in, when there is one.
            say(table ? table->source() : toml::source_region{}, e, "missing");
            return;
        }
        std::visit(
            [&](auto field) {
                using T = std::remove_cvref_t<decltype(out_.settings.*field)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    // value_exact() does not convert, so quality = 1 is reported as an integer
                    // instead of being read as "1".
                    auto v = node->value_exact<std::string>();
                    // say() returns nothing, so returning its call just leaves the lambda early,
                    // with the default still in the field.
                    if (!v) return say(node->source(), e, std::string("expected a string, found ") + typeName(*node));
                    // The message repeats the refused value in quotes, except for an empty string,
                    // where the problem text stands alone.
                    if (auto p = problem(e, *v); !p.empty())
                        return say(node->source(), e, v->empty() ? p : inQuotes(*v) + " " + p);
                    out_.settings.*field = *v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    auto v = node->value_exact<bool>();
                    if (!v)
                        return say(node->source(), e, std::string("expected true or false, found ") + typeName(*node));
                    out_.settings.*field = *v;
                } else {
                    // Integers are welcome where a number is wanted ("load_delay = 2").
                    std::optional<double> v;
                    if (node->is_floating_point() || node->is_integer()) v = node->value<double>();
                    if (!v) return say(node->source(), e, std::string("expected a number, found ") + typeName(*node));
                    if (auto p = problem(e, *v); !p.empty()) return say(node->source(), e, p);
                    out_.settings.*field = *v;
                }
            },
            e.field);
    }

    // A path is known when it is an entry's table or a parent of one. The added dot keeps "advert"
    // from matching "adverts.desktop".
    static bool knownTable(const std::string& path) {
        for (const Entry& e : kEntries)
            if (path == e.table || std::string(e.table).rfind(path + ".", 0) == 0) return true;
        return false;
    }
    static bool knownEntry(const std::string& table, const std::string& key) {
        for (const Entry& e : kEntries)
            if (table == e.table && key == e.key) return true;
        return false;
    }

    // A misspelt entry would otherwise be silently ignored while its default is used.
    void reportUnknown(const toml::table& t, const std::string& path) {
        for (auto&& [k, node] : t) {
            std::string key(k.str());
            std::string full = path.empty() ? key : path + "." + key;
            // Goes down only into known tables, so an unknown table gets one message for the whole
            // of it, not one per key. A plain value with a table's name, such as links = 3, is not
            // a table and is reported as unknown.
            if (auto* sub = node.as_table(); sub && knownTable(full)) {
                reportUnknown(*sub, full);
            } else if (!knownEntry(path, key)) {
                out_.messages.push_back(where(node.source()) + ": " + full + ": unknown entry, ignored");
            }
        }
    }

    std::string file_;
    SettingsLoad& out_;
};

}  // namespace

SettingsLoad parseSettings(std::string_view text, const std::string& fileName) {
    SettingsLoad out;
    // A single syntax error costs the whole file: toml::parse throws before any entry is read, so
    // the result is the defaults and one message with the line where parsing stopped.
    try {
        toml::table root = toml::parse(text, fileName);
        Reader(fileName, out).read(root);
    } catch (const toml::parse_error& err) {
        out.settings = GameSettings{};
        out.messages.push_back(fileName + ":" + std::to_string(err.source().begin.line) + ": " +
                               std::string(err.description()) + "; using the built-in default for every entry");
    }
    return out;
}

SettingsLoad loadSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Not fatal for the caller: a fresh SettingsLoad already holds usable defaults, and the
    // message tells why they apply.
    if (!in) {
        SettingsLoad out;
        out.messages.push_back(file.string() + ": cannot be read; using the built-in default for every entry");
        return out;
    }
    std::ostringstream ss;
    // An empty file inserts nothing and sets the stream's failbit, but str() still gives "". That
    // parses as an empty root, so each known entry is reported as missing.
    ss << in.rdbuf();
    return parseSettings(ss.str(), file.string());
}

}  // namespace game

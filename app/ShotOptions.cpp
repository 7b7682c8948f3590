// The options that set saved keys and the window's size from the command line.
#include <charconv>
#include <system_error>

#include "app/Options.h"
#include "game/frontend/LevelSelection.h"
#include "game/shared/SavedKeys.h"

namespace app {

namespace {
// The whole text must be the number: "12px" reads as 12 but stops two characters short, so it
// fails, as do empty text, a leading space or plus sign, and a value too large for int. A minus
// sign is accepted. `out` may be written even on failure, so callers pass a local.
bool wholeNumber(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool parsePref(const std::string& text, std::pair<std::string, int>& out, std::string& error) {
    auto eq = text.find('=');
    int value = 0;
    // Refuses text without '=' and text with an empty key. The split is at the first '=', so
    // "A=B=3" has the value "B=3" and fails below.
    if (eq == std::string::npos || eq == 0) {
        error = "--pref wants KEY=VALUE (got '" + text + "')";
        return false;
    }
    if (!wholeNumber(text.substr(eq + 1), value)) {
        error =
            "--pref " + text.substr(0, eq) + ": the value must be a whole number (got '" + text.substr(eq + 1) + "')";
        return false;
    }
    out = {text.substr(0, eq), value};
    return true;
}

std::optional<std::pair<std::string, int>> qualityPref(const std::string& name) {
    // The order is part of the saved format: the stored value is the index plus one, so auto is 1
    // and high is 4.
    static const char* kNames[] = {"auto", "low", "medium", "high"};
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) return std::pair<std::string, int>{game::keys::Quality, i + 1};
    return std::nullopt;
}

std::optional<std::pair<std::string, int>> weatherPref(const std::string& name) {
    using game::LevelSelection;
    // -1 stands for an unknown name, which works only while the mode constants are not negative.
    int mode = name == "clear"  ? LevelSelection::kModeClear
               : name == "rain" ? LevelSelection::kModeRain
               : name == "snow" ? LevelSelection::kModeSnow
                                : -1;
    if (mode < 0) return std::nullopt;
    return std::pair<std::string, int>{game::keys::Mode, mode};
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Only a lower-case x splits the size. In "1280x720x2" the second half is "720x2", which is
    // not a whole number.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!wholeNumber(text.substr(0, x), w) || !wholeNumber(text.substr(x + 1), h)) return false;
    // The limits are inclusive, and the outputs are set only after them, so a refused size leaves
    // the caller's values alone.
    if (w < 160 || h < 90 || w > 7680 || h > 4320) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace app

/*
 * Picks a language and era designator from a locale name or the environment, and writes dates by
 * walking a pattern run by run. The culture affects only the era text; numbers come out the same
 * in every language.
 */
#include "game/services/text/Culture.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace game {

namespace {

struct EraName {
    const char* language;
    const char* designator;
};
// Only designators we are sure of; anything else reads as the invariant culture's.
constexpr EraName kEras[] = {{"en", "A.D."}, {"de", "n. Chr."}, {"fr", "ap. J.-C."}};

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

Culture Culture::invariant() { return {"", "A.D."}; }

// Only the part before the first separator counts, in lower case: "de_DE.UTF-8" becomes "de", and
// "C.UTF-8" becomes "c" and so the invariant culture.
Culture Culture::fromLocaleName(std::string_view locale) {
    std::string lang;
    for (char ch : locale) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (lang.empty() || lang == "c" || lang == "posix") return invariant();
    for (const auto& e : kEras)
        if (lang == e.language) return {lang, e.designator};
    return {lang, invariant().eraDesignator};
}

Culture Culture::current() {
    // A variable that is set but empty is passed over like an unset one.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return fromLocaleName(v);
    return invariant();
}

std::string formatDateTime(const std::tm& t, std::string_view pattern, const Culture& culture) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Equal letters are taken as one run, whose length picks the form: on the 5th, "d" gives 5
        // and "dd" gives 05. Longer runs of these number letters also give two digits.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto number = [&](int v) { out += run >= 2 ? twoDigits(v) : std::to_string(v); };
        switch (c) {
            case 'd': number(t.tm_mday); break;
            case 'M': number(t.tm_mon + 1); break;
            case 'H': number(t.tm_hour); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12); break;
            case 'm': number(t.tm_min); break;
            case 's': number(t.tm_sec); break;
            case 'y': {
                int year = t.tm_year + 1900;
                // For 2005, "y" gives 5, "yy" gives 05 and three or more give 2005.
                if (run >= 3) out += std::to_string(year);
                else number(year % 100);
                break;
            }
            case 'g': out += culture.eraDesignator; break;
            case '\'':
            case '"': {
                std::size_t end = pattern.find(c, i + 1);
                // An unclosed quote copies the rest of the pattern; i then passes the end and the
                // loop stops.
                if (end == std::string_view::npos) end = pattern.size();
                out.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case '\\':
                // A backslash at the very end adds nothing.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::tm localNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

}  // namespace game

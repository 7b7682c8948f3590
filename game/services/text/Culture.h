// The player's culture as far as date and time formatting needs it, and custom-pattern formatting.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace game {

struct Culture {
    std::string name;           // language code ("en", "de"); empty for the invariant culture
    std::string eraDesignator;  // of the Gregorian era, e.g. "A.D."

    static Culture invariant();
    // From a POSIX locale name such as "de_DE.UTF-8"; "C", "POSIX" and "" are the invariant
    // culture. Languages whose designator we do not know fall back to the invariant one.
    static Culture fromLocaleName(std::string_view locale);
    // From LC_ALL, LC_TIME or LANG, the first one set (the order POSIX gives them).
    static Culture current();
};

// Formats `t` with a custom date-time pattern. Specifiers: d dd M MM yy yyyy H HH h hh m mm s ss,
// g/gg (era); text in '…' or "…" and a character after \ are copied; every other character is
// copied as it is.
std::string formatDateTime(const std::tm& t, std::string_view pattern, const Culture& culture);

// The local date and time now.
std::tm localNow();

}  // namespace game

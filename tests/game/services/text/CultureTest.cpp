// Culture-aware date-time formatting: the share picture's name and the culture taken from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "game/outreach/inviteFriends.h"
#include "game/services/text/Culture.h"

namespace {

using game::Culture;

// Takes calendar numbers and converts them to the offsets of std::tm: year 2026 is stored as 126
// and May as 4. Weekday, day of the year and daylight saving stay 0, so these cases can't be used
// for patterns that need them.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(CultureTest, ImagePatternAndOthers) {
    struct Case {
        std::tm time;
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    // The word "image" is itself read as a pattern: m is the minute, g is the era, and i, a and e
    // stand for themselves. At 14:07 that gives i, 7, a, A.D., e. The last case shows the 12-hour
    // clock turning hour 0 into 12, quoted text kept as it is, and a backslash taking the meaning
    // from the next letter.
    const Case cases[] = {
        {at(2026, 5, 12, 14, 7, 0), "image", "en_US.UTF-8", "i7aA.D.e"},
        {at(2026, 5, 12, 10, 0, 30), "image", "C", "i0aA.D.e"},  // minute without a leading zero
        {at(2026, 5, 12, 23, 59, 0), "image", "de_DE.UTF-8", "i59an. Chr.e"},
        {at(2026, 5, 12, 0, 5, 0), "image", "fr_FR", "i5aap. J.-C.e"},
        {at(2027, 2, 1, 9, 5, 3), "HH:mm:ss dd.MM.yyyy yy", "", "09:05:03 01.02.2027 27"},
        {at(2027, 2, 1, 0, 5, 3), "h:m 'hm' \\g", "", "12:5 hm g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.locale);
        EXPECT_EQ(game::formatDateTime(c.time, c.pattern, Culture::fromLocaleName(c.locale)), c.expected);
    }
    // The name is the "image" pattern plus ".png", so two pictures taken at the same minute of
    // different hours get the same name.
    EXPECT_EQ(game::inviteFriends::fileName(at(2026, 5, 12, 14, 7, 0), Culture::invariant()), "i7aA.D.e.png");
}

TEST(CultureTest, LocaleNames) {
    struct Case {
        const char* locale;
        const char* name;
        const char* era;
    };
    // The part before the underscore, dot or at sign becomes the name. C, POSIX and an empty
    // locale all give the empty name, while an unlisted language keeps its name and only borrows
    // the era.
    const Case cases[] = {
        {"en_GB.UTF-8", "en", "A.D."}, {"de_AT@euro", "de", "n. Chr."},
        {"fr", "fr", "ap. J.-C."},     {"C", "", "A.D."},
        {"POSIX", "", "A.D."},         {"", "", "A.D."},
        {"ja_JP.UTF-8", "ja", "A.D."},  // designator unknown to us: the invariant one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Culture culture = Culture::fromLocaleName(c.locale);
        EXPECT_EQ(culture.name, c.name);
        EXPECT_EQ(culture.eraDesignator, c.era);
    }
}

TEST(CultureTest, CurrentCultureFollowsLcAllThenLcTimeThenLang) {
    const char* vars[] = {"LC_ALL", "LC_TIME", "LANG"};
    // An optional tells unset from set but empty, so the environment can be put back exactly. The
    // value is copied because a later setenv may invalidate the pointer from getenv.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(vars[i])) saved[i] = v;

    struct Case {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* name;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "de"},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr"},  // empty counts as unset
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.lcAll, c.lcTime, c.lang};
        for (int i = 0; i < 3; ++i) {
            // A null in the table removes the variable, while an empty string really sets it to
            // empty; the second case depends on that difference.
            if (values[i]) setenv(vars[i], values[i], 1);
            else unsetenv(vars[i]);
        }
        // An ASSERT here would return early and leave the changed variables to the tests that
        // follow.
        EXPECT_EQ(Culture::current().name, c.name);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(vars[i], saved[i]->c_str(), 1);
        else unsetenv(vars[i]);
    }
}

}  // namespace

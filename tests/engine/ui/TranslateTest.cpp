/*
 * Checks that numbered slots in a format are filled and that texts are looked up through one
 * shared translator pointer, with the source text as the fallback. A map-backed table answers the
 * lookups, and a scoped guard installs it and takes it out again, so the table must outlive the
 * guard.
 */
#include "engine/ui/Translate.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/ui/UI.h"

namespace {

struct Table : engine::Translator {
    std::map<std::string, std::string> texts;
    const std::string* find(const std::string& s) const override {
        auto it = texts.find(s);
        // The pointer leads into the map and holds while that entry stays; null means there is no
        // translation.
        return it == texts.end() ? nullptr : &it->second;
    }
};

struct Installed {
    explicit Installed(const engine::Translator& t) { engine::setTranslator(&t); }
    // Sets null rather than the translator that was there before, so an inner guard does not bring
    // an outer one back.
    ~Installed() { engine::setTranslator(nullptr); }
};

TEST(Translate, FormatsPutEachValueWhereTheTranslationSays) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> args;
        const char* out;
    };
    const Case cases[] = {
        {"Level {1}", {"3"}, "Level 3"},
        {"{2} of {1}", {"20", "4"}, "4 of 20"},  // a translation may turn the order round
        {"{1}{1}", {"a"}, "aa"},
        {"{2} left", {"x"}, "{2} left"},  // a slot with no value stays as it is, visibly
        {"{0} {x} {", {"a"}, "{0} {x} {"},
        {"100 %", {}, "100 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::fillFormat(c.format, c.args), c.out) << c.format;
}

TEST(Translate, ShownTextIsTheInstalledTranslationOrTheSource) {
    engine::UIText t;
    t.text = "Level {1}";
    EXPECT_EQ(t.shown(), "Level {1}") << "nothing installed";
    Table de;
    de.texts = {{"Level {1}", "{1}. Level"}, {"Back", "Zurück"}};
    {
        Installed on(de);
        // The text was set before the table was installed, so shown() must look it up when asked.
        EXPECT_EQ(t.shown(), "{1}. Level");
        // The format is translated before it is filled: "Level {1}" becomes "{1}. Level", then "7.
        // Level".
        EXPECT_EQ(engine::trf("Level {1}", {"7"}), "7. Level");
        EXPECT_EQ(engine::tr("Unknown"), "Unknown");
        EXPECT_EQ(engine::tr(""), "");
    }
    EXPECT_EQ(engine::tr("Back"), "Back");
}

}  // namespace

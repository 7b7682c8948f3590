// The browser build's fonts are cut to the characters the game uses; a character left out draws
// as a box there and nowhere else. Every text met on the shipped screens in each language, every
// painted sign, and every text of the catalogues must find its glyph in both cut fonts.
#include "scenarios/Scenario.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "content/assets/SignText.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/services/text/Translations.h"

namespace scenario {
namespace {

class CutFont {
public:
    explicit CutFont(const std::string& path) : name_(path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        ok_ = !bytes_.empty() && stbtt_InitFont(&info_, bytes_.data(), 0) != 0;
    }
    bool ok() const { return ok_; }
    bool has(char32_t cp) const { return stbtt_FindGlyphIndex(&info_, int(cp)) != 0; }
    // Pairs in the old 'kern' table, the one the glyph source reads kerning from.
    int kerningPairs() const { return stbtt_GetKerningTableLength(&info_); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
    bool ok_ = false;
};

// Bad bytes come out as U+FFFD, which the cut fonts keep for that.
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : char32_t(0xFFFD));
        i += ok ? std::size_t(len) : 1;
    }
    return out;
}

// Paints nothing; keeps the signs' words as the world builder spells them.
class SignWords final : public engine::GlyphSource {
public:
    std::u32string seen;
    bool ready() override { return true; }
    engine::FontMetrics metrics(bool, int px) override { return {px, px}; }
    int kerning(bool, int, char32_t, char32_t) override { return 0; }
    bool render(bool, int px, char32_t cp, engine::GlyphImage& out) override {
        seen.push_back(cp);
        out = {};
        out.advance = px / 2;
        return true;
    }
};

class WebFont : public Scenario {
protected:
    WebFont() { content::setSignGlyphs(signs); }
    ~WebFont() override { content::setSignGlyphs(nullptr); }

    void gather() {
        for (engine::UIText* t : engine.scene().all<engine::UIText>()) texts.insert(t->shown());
        // Signs paint their words when first drawn, as a window would draw them here.
        for (engine::MeshRenderer* r : engine.scene().all<engine::MeshRenderer>())
            if (r->material && r->material->mainTexture) r->material->mainTexture->painted();
    }
    void tapIfShown(const char* name) {
        if (shown(name)) tap(name), frames(2), gather();
    }
    // The menus, the garage and a rainy level with its pause panel, as a player walks them.
    void walk() {
        openMainMenu();
        seconds(7);
        gather();
        for (const char* b : {"SettingsButton", "CloseSettings", "PlayButton"}) tapIfShown(b);
        seconds(1);
        gather();
        startLevel({.level = 1, .mode = 4, .autopilot = false});
        frames(2);
        gather();
        for (const char* b : {"ModeInstructionCloseBtn", "TutorialCloseBtn"}) tapIfShown(b);
        seconds(5);
        gather();
        tapIfShown("PauseBtn");
        closeAdvert();
        gather();
    }

    std::shared_ptr<SignWords> signs = std::make_shared<SignWords>();
    std::set<std::string> texts;
};

TEST_F(WebFont, EveryTextTheGameShowsHasItsGlyphsInBothCutFonts) {
    const CutFont fonts[] = {CutFont(QV_WEB_FONT_DIR "/DejaVuSans.ttf"),
                             CutFont(QV_WEB_FONT_DIR "/DejaVuSans-Bold.ttf")};
    for (const CutFont& f : fonts) ASSERT_TRUE(f.ok()) << f.name() << " is missing or no font";
    for (const char* language : {"en", "de", "fr"}) {
        game::chooseLanguage(engine.prefs(), language);
        walk();
    }
    EXPECT_GT(texts.size(), 60u) << "the walk met too few texts to mean anything";
    EXPECT_NE(signs->seen.find(U'é'), std::u32string::npos) << "the shop signs were not painted";
    std::vector<std::pair<std::string, std::u32string>> sources{{"shop signs", signs->seen}};
    for (const std::string& t : texts) sources.emplace_back(t, codePoints(t));
    for (const char* language : {"de", "fr"}) {
        auto load = game::Catalogue::read(game::cataloguePath(QV_LOCALE_DIR, language));
        ASSERT_TRUE(load.catalogue) << load.error;
        for (const auto& [from, to] : load.catalogue->texts()) {
            sources.emplace_back(from, codePoints(from));
            sources.emplace_back(to, codePoints(to));
        }
    }
    std::string missing;
    std::set<char32_t> told;
    for (const auto& [text, cps] : sources)
        for (char32_t cp : cps)
            for (const CutFont& f : fonts)
                if (cp >= U' ' && !f.has(cp) && told.insert(cp).second) {
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
                    missing += "\n  " + std::string(code) + " in \"" + text + "\" (" + f.name() + ")";
                }
    EXPECT_TRUE(missing.empty()) << "characters the cut fonts lack (cmake/cut-fonts.py picks them):" << missing;
    for (const CutFont& f : fonts) {
        // The check has teeth only if the fonts really are cut: the full ones have Cyrillic.
        EXPECT_FALSE(f.has(U'Ж')) << f.name() << " is the whole font";
        EXPECT_GT(f.kerningPairs(), 100) << f.name() << " lost its kerning: \"AV\" would set apart as on no desktop";
    }
}

}  // namespace
}  // namespace scenario

// Every screen and panel laid out for desktop windows and phones from 4:3 to 20:9, in each
// language the game speaks: each label's text fits its box (measured with the game's own font),
// nothing the player reads or presses leaves the screen, and no two of them overlap unless one
// holds the other. On a phone every text is readable and every button, the adverts' too, takes
// a finger's whole reach.
#include "scenarios/Scenario.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "content/ui/PanelEase.h"
#include "engine/platform/TtfGlyphs.h"
#include "engine/render/GlyphSource.h"
#include "engine/ui/UI.h"
#include "game/play/LevelManager.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/play/Replay.h"

namespace scenario {
namespace {

// Window units (CSS px in a browser) and device pixels per unit.
struct Size {
    glm::ivec2 window;
    float pixelRatio = 1;
    bool phone = false;
    engine::SafeArea safe{};
};
constexpr Size kSizes[] = {{{1280, 720}},
                           {{800, 480}},
                           {{2400, 1080}},
                           {{800, 360}, 3, true},                   // 20:9, 2400x1080 pixels
                           {{844, 390}, 3, true, {0, 47, 21, 47}},  // beside a notch and a home bar
                           {{640, 480}, 3, true},                   // 4:3, 1920x1440 pixels
                           {{2560, 1080}}};                         // 21:9

bool within(const engine::GameObject* g, const engine::GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

bool underAdvert(const engine::GameObject* g) {
    for (; g; g = g->parent())
        if (g->name == "AdvertScreen" || g->name == "AdvertBanner") return true;
    return false;
}

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra ? c & (0x3F >> extra) : c;
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

bool overlaps(const engine::UIRectF& a, const engine::UIRectF& b) {
    // Touching edges and rounding slivers are not an overlap.
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 1.0f && h > 1.0f;
}

bool inside(const engine::UIRectF& in, const engine::UIRectF& out, float slack = 0.5f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}

class Layout : public Scenario {
protected:
    std::unique_ptr<engine::GlyphSource> glyphs = engine::platform::openTtfGlyphs();

    ~Layout() override { engine.ui().setViewport({1280, 720}); }

    // What a player can see of it: not drawn clear, and no opaque picture drawn later hides it whole.
    bool seen(engine::RectTransform* r) {
        if (drawnClear(r->gameObject())) return false;
        const auto& order = engine.ui().drawOrder();
        auto it = std::find(order.begin(), order.end(), r);
        engine::UIRectF rc = r->rect();
        for (++it; it != order.end(); ++it) {
            engine::GameObject& g = (*it)->gameObject();
            auto* img = g.getComponent<engine::UIImage>();
            if (!img || img->color.a < 0.9f || within(&g, &r->gameObject())) continue;
            if (inside(rc, (*it)->rect())) return false;
        }
        return true;
    }

    // Behind a modal panel's shade: dimmed and out of reach, so it is not part of this screen.
    bool behindShade(engine::RectTransform* r) {
        const auto& order = engine.ui().drawOrder();
        auto it = std::find(order.begin(), order.end(), r);
        for (++it; it != order.end(); ++it) {
            engine::GameObject& g = (*it)->gameObject();
            auto* img = g.getComponent<engine::UIImage>();
            engine::UIRectF rc = (*it)->rect();
            if (!img || !img->raycastTarget || img->color.a < 0.3f || within(&g, &r->gameObject())) continue;
            const engine::UIRectF& screen = engine.ui().canvasRect();
            if (rc.w >= screen.w - 1 && rc.h >= screen.h - 1) return true;
        }
        return false;
    }

    // The pixel width of a line as the renderer sets it.
    int lineWidth(const std::u32string& line, bool bold, int px) const {
        int w = 0;
        char32_t prev = 0;
        for (char32_t cp : line) {
            engine::GlyphImage g;
            if (glyphs->render(bold, px, cp, g)) w += g.advance;
            if (prev) w += glyphs->kerning(bold, px, prev, cp);
            prev = cp;
        }
        return w;
    }

    // Why the text does not fit its box at this scale, or empty: wrapped at spaces as drawn, every
    // line must fit the width and the lines the height.
    std::string misfit(const engine::UIText& t, engine::UIRectF box, float scale, bool oneLine) const {
        int px = static_cast<int>(std::lround(t.fontSize * scale));
        float boxW = box.w * scale, boxH = box.h * scale;
        std::vector<std::u32string> lines(1);
        std::istringstream words(t.shown());
        for (std::string word; words >> word;) {
            std::u32string w = decode(word);
            std::u32string trial = lines.back().empty() ? w : lines.back() + U" " + w;
            if (!lines.back().empty() && lineWidth(trial, t.bold, px) > boxW) lines.push_back(w);
            else lines.back() = trial;
        }
        for (const auto& l : lines)
            if (lineWidth(l, t.bold, px) > boxW + 1.0f) return "too wide";
        if (oneLine && lines.size() > 1) return "a caption broken over lines";
        float height = float(glyphs->metrics(t.bold, px).lineSkip) * float(lines.size());
        // Glyphs keep their ink inside the line; allow the leading below the last one.
        if (height > boxH + float(px) * 0.25f) return std::to_string(lines.size()) + " lines, too tall";
        return {};
    }

    // Where a caption's words are drawn: its box narrowed to the widest line, as aligned.
    engine::UIRectF ink(const engine::UIText& t, engine::UIRectF box, float scale) const {
        int px = static_cast<int>(std::lround(t.fontSize * scale));
        float w = float(lineWidth(decode(t.shown()), t.bold, px)) / scale;
        if (w >= box.w) return box;
        float x = t.align == engine::UIText::Align::Left    ? box.x
                  : t.align == engine::UIText::Align::Right ? box.x + box.w - w
                                                            : box.x + (box.w - w) * 0.5f;
        return {x, box.y, w, box.h};
    }

    // A badge, an icon or a countdown on a button never lies over the words of its caption.
    void coveredCaption(engine::RectTransform* r, float scale, std::vector<std::string>& out) const {
        auto* text = r->gameObject().getComponent<engine::UIText>();
        engine::GameObject* owner = r->gameObject().parent();
        if (!text || text->text.empty() || !owner || !owner->getComponent<engine::UIButton>()) return;
        engine::UIRectF words = ink(*text, r->rect(), scale);
        // What is drawn after the caption: the parts made after it, and theirs.
        const auto& siblings = owner->children();
        auto after = std::find(siblings.begin(), siblings.end(), &r->gameObject());
        std::vector<engine::GameObject*> parts(after + 1, siblings.end());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            engine::GameObject* g = parts[i];
            if (!g->isLive()) continue;
            parts.insert(parts.end(), g->children().begin(), g->children().end());
            auto* img = g->getComponent<engine::UIImage>();
            engine::UIRectF rc = g->getComponent<engine::RectTransform>()->rect();
            // A veil over all of the words (a lock on a card) dims them; it cuts none.
            if (img && img->color.a > 0.05f && overlaps(words, rc) && !inside(words, rc))
                out.push_back(r->gameObject().name + " \"" + text->shown() + "\" runs under " + g->name);
        }
    }

    // A finger anywhere on the reach-sized square over a button's centre presses that button
    // (the parts of the square off the window are out of a finger's way).
    std::string unreachable(engine::RectTransform* r) {
        engine::UISystem& ui = engine.ui();
        glm::vec2 c = ui.toWindow(r->rect().center()), win = ui.viewport();
        float half = engine::kMinTouch * 0.5f - 0.5f;
        for (float dx : {-half, 0.0f, half})
            for (float dy : {-half, 0.0f, half}) {
                glm::vec2 p = glm::clamp(c + glm::vec2(dx, dy), glm::vec2(0), win);
                engine::RectTransform* got = ui.hit(ui.toCanvas(p));
                if (got != r)
                    return r->gameObject().name + ": a finger " + std::to_string(int(dx)) + "," +
                           std::to_string(int(dy)) + " from its centre presses " +
                           (got ? got->gameObject().name : std::string("nothing"));
            }
        return {};
    }

    std::vector<std::string> phoneFaults() {
        std::vector<std::string> out;
        const float scale = engine.ui().scale();
        for (engine::RectTransform* r : liveLabelsAndControls()) {
            engine::GameObject& g = r->gameObject();
            if (!seen(r) || behindShade(r)) continue;
            auto* text = g.getComponent<engine::UIText>();
            if (text && !text->text.empty() && text->fontSize * scale < engine::kMinText - 0.01f)
                out.push_back(g.name + " \"" + text->shown() + "\" is " + std::to_string(text->fontSize * scale) +
                              " units of window high");
            auto* btn = g.getComponent<engine::UIButton>();
            if (btn && btn->interactable && btn->onClick && engine.ui().hit(r->rect().center()) == r)
                if (std::string why = unreachable(r); !why.empty()) out.push_back(why);
        }
        return out;
    }

    std::vector<std::string> faults(float pixelRatio) {
        std::vector<std::string> out;
        std::vector<engine::RectTransform*> seenItems;
        for (engine::RectTransform* r : liveLabelsAndControls())
            if (!underAdvert(&r->gameObject()) && seen(r) && !behindShade(r)) seenItems.push_back(r);
        const engine::UIRectF screen = engine.ui().canvasRect();
        const float scale = engine.ui().scale() * pixelRatio;
        for (engine::RectTransform* r : seenItems) {
            const std::string& name = r->gameObject().name;
            engine::UIRectF rc = r->rect();
            if (!inside(rc, screen)) out.push_back(name + " leaves the screen");
            auto* text = r->gameObject().getComponent<engine::UIText>();
            if (!text || r->gameObject().getComponent<engine::UIButton>()) continue;
            // A button's caption reads at a glance only on one line.
            auto* owner = r->gameObject().parent();
            bool caption = owner && owner->getComponent<engine::UIButton>();
            if (glyphs->ready()) {
                if (std::string why = misfit(*text, rc, scale, caption); !why.empty())
                    out.push_back(name + " \"" + text->shown() + "\": " + why);
                coveredCaption(r, scale, out);
            }
            // A label on a box (a button, a card, a badge) stays on it.
            for (auto* p = r->gameObject().parent(); p; p = p->parent())
                if (auto* img = p->getComponent<engine::UIImage>(); img && img->color.a > 0.05f) {
                    if (!inside(rc, p->getComponent<engine::RectTransform>()->rect()))
                        out.push_back(name + " spills out of " + p->name);
                    break;
                }
        }
        for (std::size_t i = 0; i < seenItems.size(); ++i)
            for (std::size_t j = i + 1; j < seenItems.size(); ++j) {
                engine::GameObject &a = seenItems[i]->gameObject(), &b = seenItems[j]->gameObject();
                engine::UIRectF ra = seenItems[i]->rect(), rb = seenItems[j]->rect();
                // One holding the other, by hierarchy or as a cover over all of it (a lock over a card).
                if (within(&a, &b) || within(&b, &a) || inside(ra, rb) || inside(rb, ra)) continue;
                if (overlaps(ra, rb)) out.push_back(a.name + " overlaps " + b.name);
            }
        return out;
    }

    // The named panels (live ones) stand clear of one another, whatever their contents.
    std::vector<std::string> crowded(const std::vector<std::string>& apart) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < apart.size(); ++i)
            for (std::size_t j = i + 1; j < apart.size(); ++j) {
                engine::GameObject *a = engine.scene().findByName(apart[i]), *b = engine.scene().findByName(apart[j]);
                if (!a || !b || !a->isLive() || !b->isLive()) continue;
                if (overlaps(a->getComponent<engine::RectTransform>()->rect(),
                             b->getComponent<engine::RectTransform>()->rect()))
                    out.push_back(apart[i] + " overlaps " + apart[j]);
            }
        return out;
    }

    void expectTidy(const std::string& screen, bool keepAdvert = false, const std::vector<std::string>& apart = {}) {
        if (!keepAdvert) closeAdvert();
        frames(1);
        // A panel easing in is checked as it comes to rest.
        runUntil(
            [this] {
                for (auto* e : engine.scene().all<content::ui::PanelEase>())
                    if (e->gameObject().isLive() && e->shown() < 1.0f) return false;
                return true;
            },
            1);
        for (const char* language : {"en", "de", "fr"}) {
            game::chooseLanguage(engine.prefs(), language);
            for (const Size& size : kSizes) {
                engine.ui().setSafeArea(size.safe);
                engine.ui().setViewport(size.window);
                engine.ui().collect(engine.scene());
                std::string all;
                for (const std::string& f : faults(size.pixelRatio)) all += "\n  " + f;
                if (size.phone)
                    for (const std::string& f : phoneFaults()) all += "\n  " + f;
                for (const std::string& f : crowded(apart)) all += "\n  " + f;
                EXPECT_TRUE(all.empty()) << screen << " in " << language << " at " << size.window.x << "x"
                                         << size.window.y
                                         << (size.safe == engine::SafeArea{} ? "" : " inside its safe area") << ":"
                                         << all;
            }
        }
        game::chooseLanguage(engine.prefs(), "en");
        engine.ui().setSafeArea({});
        engine.ui().setViewport({1280, 720});
    }
};

TEST_F(Layout, MenuScreensAtEverySize) {
    openMainMenu();
    frames(30);  // the scene's fade-in gone
    expectTidy("menu interstitial", true);
    expectTidy("menu loading");
    seconds(7);
    expectTidy("main menu");
    ASSERT_TRUE(tap("SettingsButton"));
    expectTidy("settings");
    tap("CloseSettings");
    ASSERT_TRUE(tap("RateUsButton"));
    expectTidy("rate us");
    tap("StarButton");
    expectTidy("rate us, answered");
    tap("FollowUpButton");
    ASSERT_TRUE(tap("QuitButton"));
    expectTidy("quit");
    tap("QuitNo");
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    expectTidy("garage");
    tap("NextBus");
    ASSERT_TRUE(tap("BuyBus"));
    expectTidy("garage, not enough coins");
    tap("PreviousBus");
    ASSERT_TRUE(tap("PaintAndTyres"));
    expectTidy("shop");
    tap("ShopDone");
    ASSERT_TRUE(tap("SelectBus"));
    seconds(1);
    expectTidy("level selection");
    // The hint is written in the language of the moment: each language's own.
    for (const char* language : {"en", "de", "fr"}) {
        game::chooseLanguage(engine.prefs(), language);
        ASSERT_TRUE(tap("Lock"));  // level 2's, the first locked card
        expectTidy(std::string("level selection, locked level hint written in ") + language);
    }
    seconds(3);  // the hint gone
    ASSERT_TRUE(tap("LevelButton1"));
    expectTidy("level loading: its name, town and tip");
}

TEST_F(Layout, LevelScreensAtEverySize) {
    startLevel({.level = 1, .mode = 4, .autopilot = false});
    frames(30);
    expectTidy("weather instructions over the loading panel");
    tap("ModeInstructionCloseBtn");
    expectTidy("tutorial");
    tap("TutorialCloseBtn");
    seconds(5);
    // The readouts, as panels: their own words may be short, their boxes must still not meet.
    const std::vector<std::string> readouts = {"Speedo",   "RouteMap", "NextStop", "ComfortGauge", "BayGuide",
                                               "TimerBox", "Gear",     "GasBtn",   "BrakeBtn",     "HornBtn"};
    expectTidy("driving", false, readouts);
    // The stop-ahead warning comes and goes while driving: it must meet none of them either.
    engine::GameObject* warning = engine.scene().findByName("WarningPanel");
    ASSERT_NE(warning, nullptr);
    warning->setActive(true);
    frames(1);
    std::vector<std::string> withWarning = readouts;
    withWarning.push_back("WarningPanel");
    expectTidy("driving, a stop ahead", false, withWarning);
    warning->setActive(false);
    ASSERT_TRUE(tap("PauseBtn"));
    expectTidy("pause");
    tap("ResumeBtn");
    // Tilt steering in a browser that asks first: its button and recentre.
    engine.input().tiltNeedsAsking = true;
    engine.prefs().setInt("Btn", 0);
    engine.prefs().setInt("Tilt", 1);
    frames(2);
    ASSERT_TRUE(shown("AllowTiltBtn"));
    expectTidy("driving by tilt");
    engine.input().tiltNeedsAsking = false;

    startLevel({.level = 11});
    ASSERT_TRUE(runUntil([] { return game::LevelManager::winBool; }, 200));
    expectTidy("level complete");
    ASSERT_TRUE(runUntil([this] { return shown("DoubleCoinsPanel"); }, 5));
    // Beside the complete panel, whose figures stay in sight.
    expectTidy("double coins", false, {"CompletePanelCard", "DoubleCoinsPanelCard"});
    EXPECT_TRUE(seen(live("RunFigures")->getComponent<engine::RectTransform>()));
    EXPECT_FALSE(behindShade(live("RunFigures")->getComponent<engine::RectTransform>())) << "dimmed out of sight";
    ASSERT_TRUE(runUntil([this] { return shown("NoThanksDC"); }, 10));
    tap("NoThanksDC");
    ASSERT_TRUE(tap("CompleteWatchBtn"));
    seconds(2);
    expectTidy("replay");
    ASSERT_TRUE(
        runUntil([] { return game::LevelReplay::instance->state() != game::LevelReplay::State::Playing; }, 200));
    expectTidy("replay, ended");
    ASSERT_TRUE(tap("ReplayBackBtn"));
    engine.prefs().setInt("Level20", 1);
    ASSERT_TRUE(tap("NextBtn"));
    expectTidy("rating");
    tap("Star_fivestar");
    expectTidy("rating, answered");

    startLevel({.level = 11, .autopilot = false});
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 120));
    expectTidy("time up");
}

}  // namespace
}  // namespace scenario

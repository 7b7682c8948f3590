// Cross-promotion: the banner's rotation on game time and the store page each action opens.
#include "game/outreach/GamelinkBTN.h"
#include "game/outreach/GamelinkBTNComplete.h"
#include "game/outreach/GamelinkBTNFail.h"
#include "game/outreach/GamelinkBTNPause.h"
#include "game/outreach/GamelinkBTNSettings.h"
#include "game/outreach/OutreachFixture.h"
#include "game/services/settings/Settings.h"

namespace {

using namespace outreach_test;
using game::GamelinkBTN;

// The constructor builds the whole scene and runs one frame, so each test begins at time zero of
// the rotation with the first button showing.
class GamelinkBTNTest : public OutreachFixture {
protected:
    GamelinkBTNTest() {
        build([this](engine::Scene& s) {
            auto& b = s.create("Banner").addComponent<GamelinkBTN>();
            // Pointers to the four fields let one loop wire them in order, so index i in the tests
            // always means button i + 1.
            engine::GameObject** fields[] = {&b.btn1, &b.btn2, &b.btn3, &b.btn4};
            for (int i = 0; i < 4; ++i) {
                buttons[i] = &s.create("Promo" + std::to_string(i + 1), &b.gameObject());
                buttons[i]->addComponent<engine::TweenPlayer>().duration = 0.5;
                *fields[i] = buttons[i];
            }
            // The four panel components can share one object, because the tests call their methods
            // directly and never look at what they display.
            auto& panels = s.create("Panels");
            panels.addComponent<game::GamelinkBTNComplete>();
            panels.addComponent<game::GamelinkBTNFail>();
            panels.addComponent<game::GamelinkBTNPause>();
            panels.addComponent<game::GamelinkBTNSettings>();
        });
        frames(1);  // the banner becomes live
    }

    // Which button is on screen; -1 unless exactly one is.
    int shown() const {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (buttons[i]->isLive()) {
                // A second live button gives -1 at once; with none live the initial -1 is
                // returned. Either way a wrong picture cannot pass for a valid index.
                if (found != -1) return -1;
                found = i;
            }
        return found;
    }
    GamelinkBTN& banner() { return *scene().findFirst<GamelinkBTN>(); }
    template <class T>
    T& panel() {
        return *scene().findFirst<T>();
    }

    engine::GameObject* buttons[4] = {};
};

TEST_F(GamelinkBTNTest, TurnsEvery1Point5SecondsOfGameTime) {
    struct Step {
        double at;
        int shown;
        bool justTurned;
    };
    // The index is the number of turns modulo 4. At 6.0 s four turns have been made, so the first
    // button is back, and at 7.5 s the second follows.
    const Step steps[] = {{0.0, 0, true}, {1.4, 0, false}, {1.5, 1, true}, {3.0, 2, true},
                          {4.5, 3, true}, {6.0, 0, true},  {7.5, 1, true}};
    double t = 0.0;
    for (const auto& s : steps) {
        // The times in the table count from the start, so only the difference is run: 1.4 s, then
        // 0.1 s, then 1.5 s.
        seconds(s.at - t);
        t = s.at;
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        ASSERT_EQ(shown(), s.shown);
        auto* tween = buttons[s.shown]->getComponent<engine::TweenPlayer>();
        // At 1.4 s the tween is expected to be still playing, well beyond its duration of 0.5 s.
        EXPECT_TRUE(tween->isPlaying());
        if (s.justTurned) {
            // Exactly zero, so the restart must fall on the very frame that ends the step.
            EXPECT_EQ(tween->elapsed(), 0.0) << "restarted from the beginning";
        }
    }
}

TEST_F(GamelinkBTNTest, HaltsAtGameSpeedZeroAndGoesOnWhereItStopped) {
    seconds(1.0);
    engine.time().timeScale = 0.0;
    // Ten seconds of frames at zero speed add no game time. The clock stays at 1.0 s, then reaches
    // 1.4 s without a turn and 1.5 s with one.
    frames(600);
    EXPECT_EQ(shown(), 0);
    engine.time().timeScale = 1.0;
    seconds(0.4);
    EXPECT_EQ(shown(), 0);
    seconds(0.1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(GamelinkBTNTest, RestsWhenLeftUntouchedAndTurnsOnAfterInput) {
    // Turns at 1.5 s steps up to 7.5 s; the turn due at 9 s finds it untouched for 8 s.
    seconds(8.0);
    // Five turns have been made by 7.5 s, and 5 modulo 4 is 1.
    ASSERT_EQ(shown(), 1);
    // Seven steps' time: a banner still turning would show another button by now.
    seconds(10.5);
    // Had it kept turning, twelve turns would be done by 18.5 s and the first button, index 0,
    // would show.
    EXPECT_EQ(shown(), 1) << "no turn while resting";
    // Pressing for a single frame is enough to count as input, and releasing keeps the key from
    // acting as continuous activity.
    engine.input().setKey(engine::Key::Space, true);
    frames(1);
    engine.input().setKey(engine::Key::Space, false);
    seconds(1.5);
    // The rotation resumes from the button it rested on, so index 2 follows 1 and the turns missed
    // meanwhile are not made up.
    EXPECT_EQ(shown(), 2) << "the waiting turn comes within a step of the input";
    seconds(1.5);
    EXPECT_EQ(shown(), 3);
}

TEST_F(GamelinkBTNTest, EachActionOpensItsOwnStorePage) {
    const auto& cfg = game::settings();
    struct Case {
        const char* what;
        // Each tap finds its component when it is called, not when the table is built.
        std::function<void()> tap;
        std::string url;
    };
    const Case cases[] = {
        {"banner one", [this] { banner().promoOne(); }, cfg.bannerPromoOne},
        {"banner two", [this] { banner().promoTwo(); }, cfg.bannerPromoTwo},
        {"banner three", [this] { banner().promoThree(); }, cfg.bannerPromoThree},
        {"banner four", [this] { banner().promoFour(); }, cfg.bannerPromoFour},
        {"complete panel", [this] { panel<game::GamelinkBTNComplete>().promoOne(); }, cfg.completePromoOne},
        {"fail panel", [this] { panel<game::GamelinkBTNFail>().promoTwo(); }, cfg.failPromoTwo},
        {"pause panel", [this] { panel<game::GamelinkBTNPause>().promoThree(); }, cfg.pausePromoThree},
        {"settings panel", [this] { panel<game::GamelinkBTNSettings>().promoFive(); }, cfg.settingsPromoFive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        c.tap();
        // Comparing the whole list means that exactly one page was opened, and the right one.
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
    }
    seconds(1.5);
    EXPECT_EQ(shown(), 1) << "taps leave the rotation running";
}

}  // namespace

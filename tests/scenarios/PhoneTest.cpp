// What changes on a phone in a browser: the tilt permission asked from the game's own button,
// "How to drive" in the words of the controls in hand, and no Quit where a page cannot close.
#include "scenarios/Scenario.h"

#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UI.h"
#include "game/Registry.h"
#include "game/shared/SavedKeys.h"

namespace scenario {
namespace {

class Phone : public Scenario {
protected:
    void steerBy(const char* mode) {
        for (const char* k : {game::keys::Btn, game::keys::Wheel, game::keys::Tilt})
            engine.prefs().setInt(k, std::string(k) == mode ? 1 : 0);
        frames(2);
    }
    std::string text(const std::string& name) const {
        auto* g = live(name);
        auto* t = g ? g->getComponent<engine::UIText>() : nullptr;
        return t ? t->text : "<not shown>";
    }
};

// Only a player steering by tilt is asked, and only while the browser waits for the answer;
// the page learns where the button is so it can ask from the very tap.
TEST_F(Phone, TheTiltButtonShowsOnlyInTiltModeWhileTheBrowserWaits) {
    engine::UIRectF told{};
    int tells = 0;
    engine.platform().tiltAskAt = [&](float x, float y, float w, float h) {
        told = {x, y, w, h};
        ++tells;
    };
    play(2);
    struct Case {
        const char* mode;
        bool asking, shown;
    };
    for (Case c : {Case{game::keys::Tilt, true, true}, Case{game::keys::Btn, true, false},
                   Case{game::keys::Wheel, true, false}, Case{game::keys::Tilt, false, false}}) {
        engine.input().tiltNeedsAsking = c.asking;
        steerBy(c.mode);
        EXPECT_EQ(shown("AllowTiltBtn"), c.shown) << c.mode << (c.asking ? ", asking" : ", answered");
        if (!c.shown) {
            EXPECT_EQ(told.w, 0.0f) << "the page stops listening for it";
            continue;
        }
        EXPECT_TRUE(reachable("AllowTiltBtn"));
        auto* r = live("AllowTiltBtn")->getComponent<engine::RectTransform>();
        glm::vec2 centre = engine.ui().toWindow(r->rect().center());
        EXPECT_TRUE((engine::UIRectF{told.x, told.y, told.w, told.h}.contains(centre)));
        EXPECT_GE(told.w, engine::kMinTouch);
        EXPECT_GE(told.h, engine::kMinTouch);
    }
    int before = tells;
    frames(10);
    EXPECT_EQ(tells, before) << "told once per change, not every frame";
}

// The tutorial names the controls the player holds, and follows a pad plugged in mid-read.
TEST_F(Phone, HowToDriveNamesTheControlsInHand) {
    startLevel({.level = 1, .autopilot = false});
    ASSERT_TRUE(runUntil([&] { return shown("TutorialPanel"); }, 10));
    struct Case {
        bool touch, pad;
        const char *steering, *extras;
    };
    const Case cases[] = {
        {false, false, "Arrows or WASD drive the bus.", "Space: handbrake   C: camera   Esc: back"},
        {true, false, "Steer on the left; GAS and BRAKE are on the right.",
         "P: handbrake   Camera and pause: at the top"},
        {true, true, "Left stick steers; the triggers are gas and brake.", "X: handbrake   Y: camera   B: back"},
    };
    for (const Case& c : cases) {
        engine.input().touchScreen = c.touch;
        engine.input().padConnected = c.pad;
        frames(1);
        EXPECT_EQ(text("TutorialText1"), c.steering);
        EXPECT_EQ(text("ControlText"), c.extras);
    }
}

// A page cannot close its own tab: no Quit button, and the back key opens no quit dialog, where
// a desktop game has both.
TEST_F(Phone, QuitIsAbsentWhereTheGameCannotCloseItself) {
    for (bool canQuit : {true, false}) {
        engine.platform().canQuit = canQuit;
        game::resetStatics();  // a fresh start each time, loading phase and all
        openMainMenu();
        seconds(7);
        closeAdvert();
        frames(2);
        EXPECT_EQ(shown("QuitButton"), canQuit);
        ASSERT_TRUE(shown("PrivacyButton"));
        // The bar stays centred without it.
        auto centreX = [&](const char* name) {
            return live(name)->getComponent<engine::RectTransform>()->rect().center().x;
        };
        const char* last = canQuit ? "QuitButton" : "PrivacyButton";
        EXPECT_NEAR((centreX("SettingsButton") + centreX(last)) / 2, engine.ui().canvasRect().w / 2, 0.5f);
        press(engine::Key::Escape);
        EXPECT_EQ(shown("QuitPanel"), canQuit);
    }
}

}  // namespace
}  // namespace scenario

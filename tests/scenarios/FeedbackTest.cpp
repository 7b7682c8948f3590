// What the screens tell a player who taps something that cannot happen yet, and how the
// toggles show the state in force.
#include "scenarios/Scenario.h"

#include "engine/core/GameObject.h"
#include "content/ui/Flash.h"
#include "content/ui/ProgressBar.h"
#include "engine/ui/UI.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Outfit.h"
#include "game/shared/SavedKeys.h"

namespace scenario {
namespace {

// Walks through the menu, garage, shop, level selection, pause panel and loading screen with
// simulated taps, and checks captions, colours and marks after each. Preferences that a screen
// depends on are written before it opens. `text` and `ink` search below the named object, so a
// button's name is enough to reach its caption. Timed effects are sampled on both sides of their
// end.
class Feedback : public Scenario {
protected:
    std::string text(const std::string& name) const {
        engine::GameObject* g = live(name);
        auto* t = g ? g->getComponentInChildren<engine::UIText>() : nullptr;
        return t ? t->text : std::string("<not shown>");
    }
    // The -1 colour stands for a missing label. It matches no real colour, and `reddish` rejects
    // it.
    glm::vec4 ink(const std::string& name) const {
        engine::GameObject* g = live(name);
        auto* t = g ? g->getComponentInChildren<engine::UIText>() : nullptr;
        return t ? t->color : glm::vec4(-1);
    }
    // Looks at direct children only. On a miss the test is marked as failed, but the object itself
    // is returned so that the caller has something valid to dereference.
    static engine::GameObject* childNamed(engine::GameObject* g, const std::string& name) {
        for (engine::GameObject* c : g->children())
            if (c->name == name) return c;
        ADD_FAILURE() << g->name << " has no " << name;
        return g;
    }
    // (0.9, 0.3, 0.2) passes; a gold such as (1, 0.8, 0.2) fails on its green.
    static bool reddish(glm::vec4 c) { return c.r > 0.8f && c.g < 0.5f && c.b < 0.5f; }
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    void openLevelSelection() {
        openMainMenu();
        seconds(7);
        ASSERT_TRUE(tap("PlayButton"));
        seconds(1);
        ASSERT_TRUE(tap("SelectBus"));
        seconds(1);
    }
};

TEST_F(Feedback, ALockedLevelSaysWhichLevelOpensItAndACompletedOneIsMarked) {
    engine.prefs().setInt(game::keys::level(1), 1);  // level 1 done: level 11 is the next card open
    openLevelSelection();
    EXPECT_FALSE(shown("UnlockHint"));
    engine::GameObject* card2 = live("LevelButton2");  // level 11, opened by level 1
    engine::GameObject* card3 = live("LevelButton3");  // level 2, opened by level 11
    ASSERT_TRUE(card2 && card3);
    // Card names count positions while captions give level numbers: the second card is level 11,
    // since the levels open in the order 1, 11, 2.
    EXPECT_EQ(card2->getComponentInChildren<engine::UIText>()->text, "11");
    EXPECT_FALSE(childNamed(card2, "Lock")->isLive()) << "level 11's lock is gone";
    EXPECT_TRUE(childNamed(card3, "Lock")->isLive());
    ASSERT_TRUE(tap("Lock"));  // the first live lock: level 2's card
    EXPECT_EQ(game::LevelSelection::level, 0) << "a locked level is never chosen";
    EXPECT_EQ(text("UnlockHint"), "Level 2 opens once you complete level 11.");
    seconds(3);
    EXPECT_FALSE(shown("UnlockHint")) << "the hint goes by itself";

    // Level 1's card carries the completed mark; no other does.
    int marks = 0;
    // Every object is visited because the marks must be counted, which a lookup by name cannot do.
    // Marks that exist but are hidden are left out.
    for (const auto& o : engine.scene().objects())
        if (o->name == "Done" && o->isLive()) {
            ++marks;
            EXPECT_EQ(o->parent()->name, "LevelButton1");
        }
    EXPECT_EQ(marks, 1);
}

TEST_F(Feedback, AShortfallFlashesItsNoticeAndKeepsThePriceRedForTwoSeconds) {
    openMainMenu();
    seconds(7);
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    ASSERT_TRUE(tap("NextBus"));  // the city bus costs coins the player does not have
    // The colour is remembered so that the end of the test can require exactly the same one back.
    glm::vec4 before = ink("PriceTag");
    ASSERT_TRUE(tap("BuyBus"));
    frames(2);
    EXPECT_TRUE(shown("NotEnoughCoins"));
    EXPECT_TRUE(reddish(ink("PriceTag")));
    // Just past the half-second flash, well before the price's two seconds are over.
    seconds(0.6);
    EXPECT_FALSE(shown("NotEnoughCoins")) << "the notice keeps its half-second flash";
    EXPECT_TRUE(reddish(ink("PriceTag"))) << "the price stays red after the flash";
    // Brings the total to 2.1 s and a few frames, just past the two seconds of red.
    seconds(1.5);
    EXPECT_EQ(ink("PriceTag"), before);

    // In the shop, the refused tyre set's own price.
    ASSERT_TRUE(tap("PreviousBus"));
    ASSERT_TRUE(tap("PaintAndTyres"));
    engine::GameObject* sport = nullptr;
    // Several buttons share this name, so the first live one whose third child reads "100 coins"
    // is taken. The size test has to come before the access to children()[2].
    for (const auto& o : engine.scene().objects())
        if (o->isLive() && o->name == "TyreButton" && !sport && o->children().size() > 2 &&
            o->children()[2]->getComponent<engine::UIText>()->text == "100 coins")
            sport = o.get();
    ASSERT_NE(sport, nullptr);
    auto* price = sport->children()[2]->getComponent<engine::UIText>();
    glm::vec4 gold = price->color;
    // Tapped by pointer, because the name would not single out this button.
    ASSERT_TRUE(tap(sport));
    frames(2);
    EXPECT_TRUE(reddish(price->color));
    seconds(2.1);
    EXPECT_EQ(price->color, gold);
}

TEST_F(Feedback, ThePauseTogglesNameTheStateInForce) {
    // Written before the level starts, so that the level comes up in wheel mode.
    engine.prefs().setInt(game::keys::Wheel, 1);
    startLevel({.level = 11, .autopilot = false});
    seconds(5);
    ASSERT_TRUE(tap("PauseBtn"));
    closeAdvert();
    frames(1);
    // Each button is named after the mode its tap selects, while its caption gives the mode in
    // force. BtnBtn therefore reads "wheel", and tapping it brings up TiltBtn reading "buttons".
    EXPECT_EQ(text("BtnBtn"), "Steering: wheel");
    ASSERT_TRUE(tap("BtnBtn"));
    EXPECT_EQ(text("TiltBtn"), "Steering: buttons");
    ASSERT_TRUE(tap("TiltBtn"));
    EXPECT_EQ(text("WheelBtn"), "Steering: tilt");
    EXPECT_EQ(engine.prefs().getInt(game::keys::Tilt), 1);
    EXPECT_EQ(text("SoundOffBtn"), "Sound: on");
    // The sound pair works the same way: SoundOffBtn is up while the sound is on.
    ASSERT_TRUE(tap("SoundOffBtn"));
    EXPECT_EQ(text("SoundOnBtn"), "Sound: off");
}

TEST_F(Feedback, TheChosenSettingsWearATick) {
    openMainMenu();
    seconds(7);
    ASSERT_TRUE(tap("SettingsButton"));
    frames(1);
    EXPECT_TRUE(shown("SoundOnButtonChosen"));
    EXPECT_FALSE(shown("MuteButtonChosen"));
    ASSERT_TRUE(tap("MuteButton"));
    frames(1);
    EXPECT_FALSE(shown("SoundOnButtonChosen"));
    EXPECT_TRUE(shown("MuteButtonChosen"));
    ASSERT_TRUE(tap("WheelButton"));
    frames(1);
    EXPECT_TRUE(shown("WheelButtonChosen"));
    EXPECT_FALSE(shown("TiltButtonChosen"));
    EXPECT_FALSE(shown("ButtonsButtonChosen"));
    // One accent for every choice: the sound, the steering and the settings page shown.
    auto face = [this](const char* name) { return live(name)->getComponent<engine::UIImage>()->color; };
    for (const char* chosen : {"MuteButton", "WheelButton", "GeneralTab"})
        EXPECT_EQ(face(chosen), game::kChosen) << chosen;
    for (const char* other : {"SoundOnButton", "TiltButton", "ButtonsButton", "SteeringFeelTab"})
        EXPECT_NE(face(other), game::kChosen) << other;
}

// Each paint and tyre button says whether it is for sale, owned or on the bus, and only what is
// for sale wears a padlock.
TEST_F(Feedback, ShopButtonsSayOwnedAndFittedAndOnlyWhatIsForSaleIsLocked) {
    engine.prefs().setInt(game::keys::Coins, 200);
    openMainMenu();
    seconds(7);
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    ASSERT_TRUE(tap("PaintAndTyres"));
    frames(1);
    std::vector<engine::GameObject*> paints;
    for (const auto& o : engine.scene().objects())
        if (o->isLive() && o->name == "PaintButton") paints.push_back(o.get());
    ASSERT_EQ(paints.size(), 3u);
    auto says = [&] {
        std::vector<std::string> out;
        for (engine::GameObject* b : paints) {
            engine::GameObject* lock = b->children().size() > 1 ? b->children().back() : nullptr;
            out.push_back(b->children()[0]->getComponent<engine::UIText>()->text +
                          (lock && lock->isLive() ? " +lock" : ""));
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(says(), (V{"Fitted", "50 coins +lock", "100 coins +lock"}));
    ASSERT_TRUE(tap(paints[1]));
    frames(1);
    EXPECT_EQ(says(), (V{"Owned", "Fitted", "100 coins +lock"}));
    EXPECT_EQ(engine.prefs().getInt(game::keys::Coins), 150);
    ASSERT_TRUE(tap(paints[0]));
    frames(1);
    EXPECT_EQ(says(), (V{"Fitted", "Owned", "100 coins +lock"}));
    EXPECT_EQ(text("TyreButton"), "Standard");
    EXPECT_EQ(live("TyrePrice")->getComponent<engine::UIText>()->text, "Fitted");
}

// A level's loading panel shows how much of its wait is left, and a new scene fades in over a
// few frames without ever taking a tap.
TEST_F(Feedback, TheLoadingBarFillsOverTheWaitAndEverySceneFadesIn) {
    startLevel({.level = 11, .autopilot = false});
    frames(1);
    engine::GameObject* fade = live("SceneFadeVeil");
    ASSERT_NE(fade, nullptr);
    EXPECT_GT(fade->getComponent<engine::UIImage>()->color.a, 0.8f);
    EXPECT_FALSE(fade->getComponent<engine::UIImage>()->raycastTarget);
    engine::GameObject* bar = live("LoadingBar");
    ASSERT_NE(bar, nullptr);
    auto& progress = *bar->getComponent<content::ui::ProgressBar>();
    seconds(2);
    EXPECT_FALSE(shown("SceneFadeVeil"));
    EXPECT_NEAR(progress.progress(), 0.5f, 0.05f);
    // The level to come stands behind the panel, not the HUD dimmed through it.
    for (const char* name : {"Speedo", "PauseBtn", "TimerBox", "Gear", "RouteMap"}) {
        ASSERT_TRUE(shown(name)) << name;
        EXPECT_TRUE(drawnClear(*live(name))) << name << " shows through the loading panel";
    }
    ASSERT_TRUE(runUntil([this] { return !shown("LoadingPanel"); }, 3));
    EXPECT_GT(progress.progress(), 0.97f) << "full when the panel goes";
    frames(1);
    for (const char* name : {"Speedo", "PauseBtn", "TimerBox", "Gear", "RouteMap"})
        EXPECT_FALSE(drawnClear(*live(name))) << name << " missing once the level starts";

    openMainMenu();
    frames(1);
    EXPECT_TRUE(shown("SceneFadeVeil"));
    EXPECT_TRUE(shown("LoadingBar")) << "the menu's own loading phase has its bar";
}

// The double-coins offer shows its time in its own button from its first frame, and counts
// down a second at a time to the moment it goes.
TEST_F(Feedback, TheOffersCountdownReadsInsideItsButtonFromItsFirstFrame) {
    startLevel({.level = 11});
    ASSERT_TRUE(runUntil([this] { return shown("CompletePanel"); }, 200));
    closeAdvert();  // the interstitial over the complete panel holds time
    ASSERT_TRUE(runUntil([this] { return shown("DoubleCoinsPanel"); }, 5));
    auto secs = [this] { return live("DoubleUpBtnSeconds")->getComponent<engine::UIText>()->text; };
    EXPECT_EQ(secs(), "7 s");
    engine::UIRectF button = live("DoubleUpBtn")->getComponent<engine::RectTransform>()->rect();
    engine::UIRectF ring = live("DoubleUpBtnCountdown")->getComponent<engine::RectTransform>()->rect();
    EXPECT_TRUE(ring.x >= button.x && ring.y >= button.y && ring.x + ring.w <= button.x + button.w &&
                ring.y + ring.h <= button.y + button.h)
        << "the ring lies inside its button";
    std::vector<std::string> read{secs()};
    while (shown("DoubleCoinsPanel") && read.size() < 20) {
        frames(1);
        if (shown("DoubleCoinsPanel") && secs() != read.back()) read.push_back(secs());
    }
    EXPECT_EQ(read, (std::vector<std::string>{"7 s", "6 s", "5 s", "4 s", "3 s", "2 s", "1 s"}));
}

}  // namespace
}  // namespace scenario

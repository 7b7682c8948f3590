// Stars and bests on the shipped levels, driven by the autopilot with real physics.
#include "scenarios/Scenario.h"

#include <map>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UI.h"
#include "game/play/Rating.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/shared/SavedKeys.h"

namespace scenario {
namespace {

using Keys = std::map<std::string, std::int32_t>;

bool ratingKey(const std::string& k) { return k.rfind("Stars", 0) == 0 || k.rfind("Best", 0) == 0; }

// Every key but the rating's, with absent and 0 alike (the store reads both as 0).
Keys otherKeys(const Keys& all) {
    Keys out;
    for (const auto& [k, v] : all)
        if (!ratingKey(k) && v != 0) out[k] = v;
    return out;
}

class Rating : public Scenario {
protected:
    Rating() { game::chooseLanguage(engine.prefs(), "en"); }
    // Plays the level to its complete panel; `rate` off leaves the run unrated.
    Keys win(int level, bool rate) {
        startLevel({.level = level});
        frames(1);
        if (!rate && game::LevelRating::instance) game::LevelRating::instance->enabled = false;
        EXPECT_TRUE(runUntil([this] { return shown("CompletePanel"); }, 400)) << "level " << level;
        frames(2);
        closeAdvert();
        return engine.prefs().values();
    }
    int starsShown() {
        int n = 0;
        for (const auto& o : engine.scene().objects()) n += o->name == "RatingStar" && o->isLive();
        return n;
    }
    std::string text(const std::string& name) {
        engine::GameObject* g = live(name);
        auto* t = g ? g->getComponent<engine::UIText>() : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(Rating, AnAutopilotWinEarnsTheTimeStarAndShowsItsFigures) {
    Keys before = engine.prefs().values();
    Keys unrated = win(3, false);
    EXPECT_EQ(starsShown(), 0);
    for (const auto& [k, v] : unrated) EXPECT_FALSE(ratingKey(k)) << k;

    // The same drive again from the same saved state, rated this time.
    for (const auto& [k, v] : unrated) engine.prefs().setInt(k, before.count(k) ? before.at(k) : 0);
    Keys rated = win(3, true);
    EXPECT_EQ(otherKeys(rated), otherKeys(unrated)) << "the rating writes only its own keys";

    const game::RunRecord r = game::LevelRating::instance->record;
    EXPECT_GE(r.stars, 2) << "the autopilot beats every default par";
    float lowest = game::LevelRating::instance->meter.lowest();
    EXPECT_LT(lowest, 1.0f) << "the launches from each stop are felt";
    EXPECT_EQ(engine.prefs().getInt("Stars3"), r.stars);
    EXPECT_EQ(engine.prefs().getInt("Best3"), r.tenths);
    EXPECT_TRUE(r.newBest);
    EXPECT_EQ(starsShown(), r.stars);
    EXPECT_NE(text("RunFigures").find("Stops served 3"), std::string::npos) << text("RunFigures");
    EXPECT_NE(text("RunBest").find("New best"), std::string::npos) << text("RunBest");

    // A second win of the same drive is no faster: no new best, the stars stay.
    Keys again = win(3, true);
    EXPECT_FALSE(game::LevelRating::instance->record.newBest);
    EXPECT_EQ(again.at("Best3"), r.tenths);
    EXPECT_NE(text("RunBest").find("Best time:"), std::string::npos) << text("RunBest");
}

}  // namespace
}  // namespace scenario

// The best run's ghost on a shipped level: written by a win, driven on the next attempt.
#include "scenarios/Scenario.h"

#include <fstream>

#include "engine/prefs/PrefsStore.h"
#include "game/play/GameStart.h"
#include "game/play/Ghost.h"
#include "game/shared/SavedKeys.h"

namespace scenario {
namespace {

// The driven bus where it was, by frame of the countdown.
using Track = std::vector<std::pair<float, glm::vec3>>;

class GhostRun : public Scenario {
protected:
    // Plays level 3 to its complete panel, noting the bus and, when shown, the ghost each frame.
    void win(Track* busTrack, Track* ghostTrack) {
        startLevel({.level = 3});
        for (int i = 0; i < 400 * 60 && !shown("CompletePanel"); ++i) {
            engine.frame();
            if (game::GameStart::outcome != game::Outcome::None) continue;
            float t = game::LevelGhost::elapsed();
            if (busTrack && bus()) busTrack->push_back({t, bus()->transform.position()});
            if (engine::GameObject* g = ghostTrack ? live("GhostBus") : nullptr)
                ghostTrack->push_back({t, g->transform.position()});
        }
        ASSERT_TRUE(shown("CompletePanel"));
        frames(2);
        closeAdvert();
    }
    std::filesystem::path file() const { return game::ghostFile(dataDir, 3); }
};

TEST_F(GhostRun, TheNextAttemptsGhostFollowsTheBestRun) {
    Track first;
    win(&first, nullptr);
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(shown("GhostBus")) << "no ghost on the first attempt";

    Track ghost;
    win(nullptr, &ghost);
    ASSERT_GT(ghost.size(), first.size() / 2) << "the ghost drives the whole run";
    // Compared at the same moment of the countdown, wherever the frames fall.
    std::size_t j = 0;
    float worst = 0.0f;
    for (const auto& [t, at] : ghost) {
        while (j + 1 < first.size() && first[j + 1].first <= t) ++j;
        if (j + 1 >= first.size()) break;
        float f = (t - first[j].first) / std::max(first[j + 1].first - first[j].first, 1e-6f);
        glm::vec3 was = glm::mix(first[j].second, first[j + 1].second, f);
        worst = std::max(worst, glm::length(glm::vec2(at.x - was.x, at.z - was.z)));
    }
    EXPECT_LT(worst, 0.5f);
}

TEST_F(GhostRun, TurnedOffOrDamagedTheLevelPlaysWithoutIt) {
    win(nullptr, nullptr);
    engine.prefs().setInt(game::keys::Ghost, 2);
    startLevel({.level = 3});
    seconds(8);
    EXPECT_FALSE(shown("GhostBus"));
    EXPECT_TRUE(std::filesystem::exists(file())) << "turned off is not thrown away";

    engine.prefs().setInt(game::keys::Ghost, 1);
    {
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.put('\x7f');
    }
    Track bus;
    win(&bus, nullptr);
    EXPECT_FALSE(std::filesystem::exists(game::ghostFile(dataDir, 3).string() + ".part"));
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".bad"));
    EXPECT_GT(bus.size(), 60u * 30) << "the level was played to its win";
}

}  // namespace
}  // namespace scenario

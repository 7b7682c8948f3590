// Every kind of stop ends as a player expects, in the shipped levels with real contacts.
#include "scenarios/Scenario.h"

#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"

namespace scenario {
namespace {

bool anyWalk() { return game::movePerson::isMove || game::dropMove::isBack || game::pickDrop::isPickDrop; }

struct StopRun {
    int level;
    int bus;
};

std::vector<StopRun> everyLevelAndBus() {
    std::vector<StopRun> runs;
    for (int level = 1; level <= 20; ++level)
        for (int bus = 0; bus < 4; ++bus) runs.push_back({level, bus});
    return runs;
}

class EveryStop : public Scenario, public ::testing::WithParamInterface<StopRun> {
protected:
    // The camera that renders, and how far behind the bus the chase camera follows.
    std::string view() {
        engine::GameObject* cam = renderingCamera();
        if (!cam) return "none";
        auto* chase = cam->getComponent<game::ChaseCamera>();
        return cam->name + (chase ? " at " + std::to_string(chase->distance) : std::string());
    }
};

// Each walk ends, the chase camera renders again 2.5 s later, and the camera button works on
// the next leg; the level is won at its final stop.
TEST_P(EveryStop, EndsWithTheChaseViewBack) {
    startLevel({.level = GetParam().level, .bus = GetParam().bus});
    int walks = 0;
    while (!game::LevelManager::winBool && !game::LevelManager::isComplete) {
        ASSERT_TRUE(runUntil([] { return anyWalk() || game::GameStart::winBool; }, 200))
            << "no stop reached after " << walks << " walks; failed: " << game::LevelManager::isFail << ", clock "
            << clock();
        if (game::GameStart::winBool) break;
        ++walks;
        engine::GameObject* boarder = nullptr;
        for (auto* w : engine.scene().all<game::movePerson>())
            if (w->gameObject().isLive()) boarder = &w->gameObject();
        for (auto* w : engine.scene().all<game::pickDrop>())
            if (w->gameObject().isLive() && w->pickP) boarder = &w->gameObject();
        // The alighting passenger and where they are going.
        engine::GameObject *alighter = nullptr, *kerb = nullptr;
        float reach = 0;
        for (auto* w : engine.scene().all<game::dropMove>())
            if (w->gameObject().isLive())
                alighter = w->person, kerb = w->cubeDrop, reach = game::dropMove::kArriveUnits;
        for (auto* w : engine.scene().all<game::pickDrop>())
            if (w->gameObject().isLive() && w->dropP)
                alighter = w->person, kerb = w->cubeDrop, reach = game::pickDrop::kArriveUnits;
        // From the boarder's step into the bus, the door camera stays 2.5 s, then the chase view.
        long long boarded = -1, chaseBack = -1;
        ASSERT_TRUE(runUntil(
            [&] {
                auto f = static_cast<long long>(engine.time().frameCount);
                if (boarder && boarded < 0 && !boarder->isLive()) boarded = f;
                if (boarded >= 0 && chaseBack < 0 && renderingCamera() && renderingCamera()->name == "MainCamera")
                    chaseBack = f;
                return !anyWalk() || game::GameStart::winBool;
            },
            30))
            << "walk " << walks << " never ended on level " << GetParam().level;
        if (game::GameStart::winBool) break;
        frames(2);
        ASSERT_NE(renderingCamera(), nullptr);
        EXPECT_EQ(renderingCamera()->name, "MainCamera") << "walk " << walks;
        if (boarder) {
            EXPECT_GE(boarded, 0) << "the boarder never got on";
            EXPECT_NEAR(static_cast<double>(chaseBack - boarded), 150.0, 3.0) << "the chase view's return";
        }
        if (alighter) {
            EXPECT_TRUE(!alighter->isLive() ||
                        glm::distance(alighter->transform.position(), kerb->transform.position()) <= reach)
                << "the alighter stopped short of the kerb";
        }
        // Chase, close chase, side view, and round again.
        std::string first = view();
        tap("CameraBtn");
        std::string second = view();
        tap("CameraBtn");
        std::string third = view();
        tap("CameraBtn");
        EXPECT_NE(second, first) << "camera button dead after walk " << walks;
        EXPECT_NE(third, second) << "camera button dead after walk " << walks;
        EXPECT_EQ(view(), first) << "the views do not cycle back to the chase camera";
    }
    EXPECT_GT(walks, 0);
    EXPECT_TRUE(runUntil([] { return game::LevelManager::isComplete; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryStop, ::testing::ValuesIn(everyLevelAndBus()), [](const auto& i) {
    return "level" + std::to_string(i.param.level) + "_bus" + std::to_string(i.param.bus);
});

}  // namespace
}  // namespace scenario

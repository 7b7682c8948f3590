// Level crossings in the shipped levels: the lamps stay dark until the bus calls up the train,
// flash in turn while it passes, and go dark once it has gone.
#include "scenarios/Scenario.h"

#include <algorithm>
#include <set>

#include "engine/render/Render.h"
#include "game/play/GameStart.h"

namespace scenario {
namespace {

class Crossing : public Scenario, public ::testing::WithParamInterface<int> {
protected:
    std::vector<engine::MeshRenderer*> lamps() {
        std::vector<engine::MeshRenderer*> out;
        for (const auto& o : engine.scene().objects())
            if (o->name == "Lamp" && o->parent() && o->parent()->name == "CrossingLamps")
                out.push_back(o->getComponent<engine::MeshRenderer>());
        return out;
    }
    bool trainOut() {
        for (const auto& o : engine.scene().objects())
            if (o->name == "Train" && o->isLive()) return true;
        return false;
    }
    int lit() {
        int n = 0;
        for (auto* r : lamps()) n += r->enabled ? 1 : 0;
        return n;
    }
};

TEST_P(Crossing, LampsFlashInTurnOnlyWhileATrainPasses) {
    startLevel({.level = GetParam()});
    const std::size_t total = lamps().size();
    ASSERT_GE(total, 4u);
    std::set<std::vector<bool>> patterns;
    int darkWhileOut = 0, litWithoutTrain = 0, runs = 0;
    bool wasOut = false;
    runUntil(
        [&] {
            bool out = trainOut();
            if (out && !wasOut) ++runs;
            wasOut = out;
            if (!out) {
                litWithoutTrain += lit() > 0;
            } else {
                std::vector<bool> p;
                for (auto* r : lamps()) p.push_back(r->enabled);
                patterns.insert(p);
                darkWhileOut += lit() == 0;
            }
            return game::GameStart::winBool;
        },
        300);
    ASSERT_TRUE(game::GameStart::winBool);
    EXPECT_GE(runs, 1) << "the autopilot's drive calls up the train";
    EXPECT_EQ(litWithoutTrain, 0);
    EXPECT_EQ(darkWhileOut, 0);
    // Half the lamps at a time, and both halves in turn.
    EXPECT_EQ(patterns.size(), 2u);
    for (const auto& p : patterns) EXPECT_EQ(std::size_t(std::count(p.begin(), p.end(), true)), total / 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, Crossing, ::testing::Values(6, 14),  // one train each
                         [](const auto& i) { return "level" + std::to_string(i.param); });

}  // namespace
}  // namespace scenario

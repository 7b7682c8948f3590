// The headless runner's station scene: its scripted drive serves every stop and wins.
#include "tests/game/passengers/PassengersFixture.h"
#include "demos/BuiltinScenes.h"
#include "game/play/LevelManager.h"

namespace game::passtest {
namespace {

TEST_F(PassengersFixture, StationsDemoServesEveryStopAndWins) {
    content::registerStationsDemo(engine, false);
    engine.loadSceneNow("DemoStations");
    GameObject* demoBus = scene().findByName("Bus");
    ASSERT_NE(demoBus, nullptr);
    seconds(50.0);
    EXPECT_FALSE(GameStart::failBool);
    EXPECT_TRUE(LevelManager::isComplete);
    // Three stops and one checkpoint advance the route; the winning stop keeps it.
    EXPECT_EQ(activeArrow::cubeIndex, 4);
    EXPECT_TRUE(demoBus->getComponent<engine::Rigidbody>()->isKinematic()) << "held where the win froze it";
    EXPECT_FALSE(scene().findByName("Barrier")->activeSelf());
}

}  // namespace
}  // namespace game::passtest

// The headless runner's traffic scene: patrol and train run, frozen by the crash, moving after the respawn.
#include "demos/BuiltinScenes.h"
#include "game/world/moveTrain.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

TEST_F(WorldFixture, TrafficDemoFreezesAtTheCrashAndRunsTheTrainToItsEnd) {
    content::registerTrafficDemo(engine, false);
    engine.loadSceneNow("DemoTraffic");
    GameObject* car = scene().findByName("TrafficCar");
    GameObject* train = scene().findByName("Train");
    auto* run = scene().findFirst<game::moveTrain>();
    ASSERT_TRUE(car && train && run);

    seconds(6.0);
    EXPECT_TRUE(train->isLive()) << "the bus has started the run";
    seconds(7.0);  // past the crash
    const glm::vec3 carFrozen = car->transform.position(), trainFrozen = train->transform.position();
    seconds(6.0);
    EXPECT_EQ(car->transform.position(), carFrozen);
    EXPECT_EQ(train->transform.position(), trainFrozen);
    seconds(12.0);  // past the respawn and the rest of the run
    EXPECT_NE(car->transform.position(), carFrozen);
    EXPECT_FALSE(train->isLive());
    EXPECT_FALSE(run->moveTrainBool);
    EXPECT_LT(glm::distance(train->transform.position(), scene().findByName("TrainEnd")->transform.position()), 2.0f);
}

}  // namespace
}  // namespace world_test

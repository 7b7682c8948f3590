// The texture scroller on game time.
#include "game/world/OffsetVal.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

// Runs a texture scroller in a one-object scene and compares its horizontal offset with the game
// clock, moving and paused.
class Scenery : public WorldFixture {
protected:
    void buildScroller(float speed) {
        buildAndStart([=, this](Scene& s) {
            GameObject& water = make(s, "Water");
            auto& r = water.addComponent<engine::MeshRenderer>();
            r.material = std::make_shared<engine::Material>();
            // The renderer's shared pointer keeps the material alive; this one only looks at it.
            mat = r.material.get();
            water.addComponent<game::OffsetVal>().scrollSpeed = speed;
        });
    }
    glm::vec2 offset() const { return mat->getTextureOffset("_MainTex"); }
    engine::Material* mat{};
};

TEST_F(Scenery, ScrollFollowsGameTimeAndStopsWhilePaused) {
    for (float speed : {-1.0f, 0.0f, 2.5f}) {
        SCOPED_TRACE(speed);
        game::resetStatics();
        // The previous pass ended paused, and the clock would stand still during the wait below.
        engine.time().timeScale = 1.0;
        buildScroller(speed);
        wait(1.5);
        // The offset follows the clock reading itself and is not wrapped: at 1.5 s a speed of 2.5
        // gives 3.75.
        EXPECT_NEAR(offset().x, static_cast<float>(now()) * speed, 1e-4f);
        EXPECT_EQ(offset().y, 0.0f);
        const glm::vec2 paused = offset();
        engine.time().timeScale = 0.0;
        frames(30);
        EXPECT_EQ(offset(), paused);
    }
}

}  // namespace
}  // namespace world_test

#include "content/world/WorldBuilder.h"

#include "content/world/BuildContext.h"

namespace content::world {

// The passes share two random streams, so their order is part of the town: a pass moved ahead
// of another moves every house after it.
BuiltWorld buildWorld(engine::Scene& scene, const LevelFile& level, GameObject* parent) {
    BuildContext ctx(scene, level, parent);
    ctx.statics = &scene.create("Static", ctx.out.root);
    buildGround(ctx);
    buildRoads(ctx);
    buildWater(ctx);
    buildRailways(ctx);
    buildRoute(ctx);
    buildTraffic(ctx);
    dressStreets(ctx);
    parkCars(ctx);
    peoplePavements(ctx);
    return std::move(ctx.out);
}

void applyTownLook(engine::Scene& scene, Town town) {
    Look look = lookOf(town);
    scene.environment().skyColor = look.sky;
    scene.environment().fogColor = look.fog;
    scene.environment().ambient = look.ambient;
    if (town == Town::Harbour) {
        scene.environment().fogStart = 40.0f;
        scene.environment().fogEnd = 260.0f;
    }
}

}  // namespace content::world

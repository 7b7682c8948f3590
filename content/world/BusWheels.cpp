// The wheels: tyres in the fitted set's material, a spoked rim in each, turned by the bus's motion.
#include <glm/gtc/quaternion.hpp>

#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"
#include "content/world/BusBuild.h"
#include "game/presentation/BusMotion.h"

namespace content::world {

namespace {

// Set 2 (sport) wears a red sidewall ring; set 3 (winter) a pale one and a siped grey tread.
std::shared_ptr<engine::Texture> tyreTexture(int set) {
    return paint(set == 1 ? "tyre sport" : "tyre winter", 64, 64, byPixel([set](int x, int y) {
                     float r = glm::length(glm::vec2(x - 31.5f, y - 31.5f)) / 32.0f;
                     if (r < 0.50f) return set == 1 ? glm::vec3(0.25f) : glm::vec3(0.80f);  // rim
                     if (r > 0.58f && r < 0.72f)
                         return set == 1 ? glm::vec3(0.85f, 0.10f, 0.08f) : glm::vec3(0.70f, 0.84f, 0.95f);
                     if (set == 2 && (x + y) % 6 == 0) return glm::vec3(0.22f);
                     return glm::vec3(0.09f);
                 }));
}

}  // namespace

MaterialSet makeTyreMaterials() {
    MaterialSet set = {material({0.10f, 0.10f, 0.10f, 1}), material({1, 1, 1, 1}, tyreTexture(1)),
                       material({1, 1, 1, 1}, tyreTexture(2))};
    const char* names[] = {"tyre standard", "tyre sport", "tyre winter"};
    for (std::size_t k = 0; k < 3; ++k) set[k]->name = names[k];
    return set;
}

void buildWheels(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    auto tyreMesh = cylinder(b.wheelRadius, 0.32f, 18);
    // Wider than the tyre so its faces sit proud of the tyre's sidewalls.
    auto rimMesh = cylinder(b.wheelRadius * 0.5f, 0.34f, 12);
    auto& motion = bus.parts.root->addComponent<game::BusMotion>();
    for (std::size_t a = 0; a < b.axleZ.size(); ++a)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 at{side * (b.width / 2 - 0.1f), b.wheelRadius, b.axleZ[a]};
            GameObject& t = bus.part("Tyre", bus.parts.root, at, tyreMesh, bus.tyres[0]);
            t.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
            bus.part("Rim", &t, {0, 0, 0}, rimMesh, bus.mat.rim);
            bus.parts.tyres.push_back(&t);
            motion.wheels.push_back({&t, b.wheelRadius, a == 0, at, t.transform.localRotation});
        }
}

}  // namespace content::world

// The bus's crash detector: traffic, pedestrians and water freeze the bus, then either a respawn
// offer with a filling ring (when a rewarded video is ready) or the fail.
#pragma once
#include <deque>

#include "game/shared/Common.h"

namespace game {

class crash : public Component, public flags::crash {
public:
    inline static crash* instance = nullptr;
    inline static bool carCrash = false;     // hit traffic in this level
    inline static bool personCrash = false;  // hit a pedestrian in this level
    enum class Struck { Car, Person, Water };
    // Raised with each crash, after its flag is up, with what the bus ran into.
    inline static engine::Signal<Struck, GameObject&> hits;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        carCrash = false;
        personCrash = false;
        crashed = false;
    }

    GameObject* carSpawningPoint = nullptr;  // kept current by the respawn triggers
    std::vector<GameObject*> cars;           // hidden after hitting traffic in mode index 1
    GameObject* RespawnPannel = nullptr;
    engine::UIImage* fillImage = nullptr;
    // The collider of the object last hit: its box where it has one, else whatever shape
    // struck (a pedestrian's capsule). Every struck collider stays off from its hit until 3 s
    // after the respawn that follows it.
    engine::Collider* DISABLE = nullptr;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    // The crash rule for a body whose object carries `tag`; `hit` is that object and `struck`
    // the collider that touched.
    void hitBy(GameObject& hit, engine::Collider* struck = nullptr);
    Routine increamentCircle();
    // The bus is back on the road: what was struck before now starts its grace.
    void respawned();
    // The oldest grace is over: its colliders are switched on again.
    void endGrace();

private:
    std::vector<engine::Collider*> struck_;             // off, waiting for a respawn
    std::deque<std::vector<engine::Collider*>> grace_;  // one entry per respawn, oldest first
};

}  // namespace game

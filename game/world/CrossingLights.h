// The red lamps of a level crossing: they flash in turn while a train is on its run.
#pragma once
#include <vector>

#include "game/shared/Common.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class CrossingLights : public Component {
public:
    GameObject* train = nullptr;  // shown for the length of its run, hidden before and after
    // The two lamps of each post: the first set is lit while the second is dark, and back.
    std::vector<engine::MeshRenderer*> lampsA, lampsB;
    double flashSeconds = 0.5;  // each set's lit half of a cycle, in game time

    void start() override;
    void update() override;

private:
    void light(bool a, bool b);
    double clock_ = 0.0;
};

}  // namespace game

// A one-way train run, started when the bus enters this object's trigger volume.
#pragma once
#include <cstdint>

#include "game/shared/Common.h"

namespace game {

class moveTrain : public Component {
public:
    GameObject* cube = nullptr;   // the end point of the run
    GameObject* train = nullptr;  // moves without turning
    bool moveTrainBool = false;   // the run is under way

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    // One step of the run; hides the train once it is within reach of the end point.
    void moveTrainMethod();

private:
    // The frame in which the bus entered: the train is drawn in it before it takes a step, so
    // even a run that is already at its end point shows the train for one frame.
    std::uint64_t enteredFrame_ = 0;
};

}  // namespace game

// The level's bus door: plays the door clip, starts the walk, releases the bus 5 s later.
#pragma once
#include "game/shared/Common.h"

namespace game {

class openDoor : public Component {
public:
    inline static openDoor* instance = nullptr;
    inline static bool pick = false;
    inline static bool drop = false;
    // Raised each time the doors open: the bus's sounds hiss and chime.
    inline static engine::Signal<> opened;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        pick = false;
        drop = false;
    }

    GameObject* doorBtn = nullptr;
    GameObject* buss = nullptr;
    int busIndex = 0;

    // Seconds from the door opening to the bus's release and the next route stage.
    static constexpr double kStopSeconds = 5.0;

    void start() override;
    void onDestroy() override;

    void openDoors();
    void closedoor();

    // "openDoorBus1" … "openDoorBus4" for bus index 0 … 3; empty for any other index.
    static std::string doorClip(int busIndex);
};

}  // namespace game

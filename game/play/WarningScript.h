// A warning volume: its panel and its marker (the first child's mesh) show while the bus is inside.
#pragma once
#include "game/shared/Common.h"

namespace game {

class WarningScript : public Component {
public:
    inline static WarningScript* instance = nullptr;  // the volume that woke last
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { instance = nullptr; }
    GameObject* warningPannel = nullptr;

    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void showWarning(bool shown);
    std::vector<const engine::Collider*> inside_;  // the bus's volumes now inside
};

}  // namespace game

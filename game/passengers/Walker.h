// What the three passenger walkers share: the walking step and the hand-back to the chase view.
#pragma once
#include "game/shared/Common.h"

namespace game {

class Walker : public Component {
public:
    inline static const std::string walkClip = "Move_Walk225";
    // The chase view returns this long after a walk has ended.
    static constexpr double kHandBackSeconds = 2.5;

    GameObject* person = nullptr;
    GameObject* rccCam = nullptr;
    std::vector<GameObject*> cube;  // door point per bus model
    float speed = 0.0f;             // units per second
    GameObject* bus = nullptr;
    std::vector<GameObject*> busCam;  // door camera per bus model
    int busIndex = 0;

    // Ends whatever walk is under way and gives the view back to the chase camera.
    static void endWalks(engine::Scene& scene);

protected:
    // Clamped like the level controller's choice, so a stored "Bus" out of range never
    // indexes past the per-bus lists.
    void readBusIndex() { busIndex = keys::busIndex(prefs()); }
    GameObject* doorPoint() const { return at(cube, busIndex); }
    // One step toward `target`. `doorView` swaps the chase camera for the door camera first;
    // `changePos` (alighting walkers only) places the passenger at the door on the first step.
    void walkStep(GameObject* target, bool doorView, bool* changePos);
    bool within(const GameObject* target, float units) const;
    // The view goes back to the chase camera at its normal follow distance.
    void handBack(bool showChase);
    // The bus body touched this walker's passenger. During its walk the passenger is aboard
    // (true: the caller schedules its hand-back); a waiting passenger run into fails the level.
    bool boardOrFail(bool walking, bool showChase);
};

}  // namespace game

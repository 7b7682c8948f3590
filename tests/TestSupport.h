// The game's fixture: the engine's, with the game's process-wide flags fresh for every test.
#pragma once
#include "engine/EngineFixture.h"
#include "game/Registry.h"

namespace testing_support {

class SceneFixture : public EngineFixture {
protected:
    SceneFixture() { game::resetStatics(); }
    ~SceneFixture() override { game::resetStatics(); }
};

}  // namespace testing_support

// Leaving a scene leaves no published component behind for the next one to reach.
#include "scenarios/Scenario.h"

#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"
#include "game/outreach/Ads_Manager.h"
#include "game/passengers/activatorDeactivator.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/openDoor.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/vehicle/breakLights.h"
#include "game/world/movingCars.h"

namespace scenario {
namespace {

// Every published instance, by name, as the scene left it.
std::vector<std::pair<const char*, const void*>> published() {
    // The list is built afresh on each call, so it shows the pointers as they stand at that
    // moment. They are held as const void* because they are only compared with null: once a scene
    // is gone, a pointer left behind must not be followed. Ads_Manager is left out, since it is
    // meant to survive.
    return {{"GameStart", game::GameStart::instance},
            {"LevelManager", game::LevelManager::instance},
            {"crash", game::crash::instance},
            {"WarningScript", game::WarningScript::instance},
            {"openDoor", game::openDoor::instance},
            {"dropMove", game::dropMove::instance},
            {"activatorDeactivator", game::activatorDeactivator::instance},
            {"movingCars", game::movingCars::instance},
            {"breakLights", game::breakLights::instance},
            {"carSelection", game::carSelection::instance},
            {"ScriptManager", game::ScriptManager::instance}};
}

TEST_F(Scenario, LeavingASceneWithdrawsEveryPublishedComponent) {
    // A scene with no content publishes nothing, so a pointer that is set after loading it must
    // come from the scene before.
    engine.registerScene("Empty", [](engine::Scene&) {});
    struct Visit {
        const char* what;
        // Kept as a function so that each scene is opened inside the loop, after the previous one
        // has been left and checked.
        std::function<void()> open;
    };
    const Visit visits[] = {{"the menu", [this] { openMainMenu(); }},
                            {"level 8", [this] { startLevel({.level = 8}); }},
                            {"level 11", [this] { startLevel({.level = 11}); }}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        v.open();
        // Runs 1200 frames, so components that publish themselves during play are covered too, not
        // just those present at loading.
        seconds(20);
        int seen = 0;
        for (auto& [name, p] : published()) seen += p != nullptr;
        // Without this, the null checks below would prove nothing if the scene had never published
        // a component. Any count above zero will do, as the scenes need not publish the same ones.
        EXPECT_GT(seen, 0);
        engine.loadSceneNow("Empty");
        for (auto& [name, p] : published()) EXPECT_EQ(p, nullptr) << name << " still points into the scene that went";
        // The advert facade alone lives on: it is persistent, made once for the whole run.
        ASSERT_NE(game::Ads_Manager::Instance, nullptr);
        EXPECT_TRUE(game::Ads_Manager::Instance->gameObject().isLive());
    }
}

}  // namespace
}  // namespace scenario

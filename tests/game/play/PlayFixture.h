// A level scene for the level-play tests: the panels, a level controller with four buses that
// carry crash detectors, traffic, a pedestrian, water, the advert facade; scripted adverts and
// recorded analytics installed as the outside services.
#pragma once
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/frontend/LevelSelection.h"
#include "game/outreach/Ads_Manager.h"
#include "game/services/analytics/RecordingAnalytics.h"
#include "game/services/ads/ScriptedAds.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/crash.h"

namespace play_testing {

using engine::GameObject;
using engine::Scene;

// The outside services a test sees; installed for its lifetime.
struct FakeServices {
    game::GameSettings settings;
    game::RecordingAnalytics analytics;
    game::ScriptedAds ads;
    // Services holds bare pointers to these members, so the object must stay where it is for as
    // long as it is installed.
    FakeServices() {
        settings.network = "online";
        game::Services::settings = &settings;
        game::Services::analytics = &analytics;
        // One scripted object stands in for both banners and videos, so its log holds the calls of
        // both in one place.
        game::Services::banners = &ads;
        game::Services::video = &ads;
    }
    // The members are about to go, so the pointers are cleared and nothing later can reach them
    // through Services.
    ~FakeServices() {
        game::Services::settings = nullptr;
        game::Services::analytics = nullptr;
        game::Services::banners = nullptr;
        game::Services::video = nullptr;
    }
    // Full-screen adverts shown so far: interstitials and network videos.
    int fullScreenAdverts() const { return ads.count("interstitial show") + ads.count("video video"); }
    int sent(game::Analytics::Event e) const { return analytics.count(e); }
};

class PlayFixture : public testing_support::SceneFixture {
protected:
    // Physics is switched off, so contacts do not arise by themselves; a test causes them with
    // touch().
    PlayFixture() { withoutPhysics(); }
    // A member of the derived class is destroyed before the base class, so the services are
    // already uninstalled when the base destructor runs.
    FakeServices fakes;

    // The builder fills in these pointers, and a reload replaces the objects. Read them from the
    // fixture again after a replay instead of keeping a copy.
    game::LevelManager* lm = nullptr;
    game::GameStart* gs = nullptr;
    game::crash* detector = nullptr;  // on the driven bus (bus 0)
    GameObject *completePanel = nullptr, *failpanel = nullptr, *pausePanel = nullptr;
    GameObject *soundOnBtn = nullptr, *soundOffBtn = nullptr, *wheel = nullptr, *btn = nullptr, *tilt = nullptr;
    engine::UIText *failscores = nullptr, *winScores = nullptr, *timerTxt = nullptr;
    GameObject *offer = nullptr, *offerMore = nullptr;
    engine::UIImage* offerRing = nullptr;
    std::vector<GameObject*> rateOptions, filledStars;
    GameObject *bus = nullptr, *spawnPoint = nullptr, *respawnPanel = nullptr;
    engine::UIImage* respawnRing = nullptr;
    GameObject *car = nullptr, *person = nullptr, *water = nullptr, *other = nullptr;
    std::vector<GameObject*> cars;  // traffic hidden after a crash in mode index 1

    // `level` is LevelSelection.level; `extra` adds objects after the standard ones.
    void makeLevel(int level = 5, std::function<void(Scene&)> extra = {}) {
        game::LevelSelection::level = level;
        rateOptions.clear();
        filledStars.clear();
        cars.clear();
        // The builder runs again on every reload, long after this call: it owns what it uses.
        build([this, extra](Scene& s) {
            // With a parent given, the object becomes its child and also disappears whenever the
            // parent is hidden.
            auto hidden = [&](const std::string& n, GameObject* parent = nullptr) {
                GameObject& g = s.create(n, parent);
                g.setActive(false);
                return &g;
            };
            auto text = [&](const char* n) { return &s.create(n).addComponent<engine::UIText>(); };
            GameObject& adverts = s.create("Adverts");
            adverts.addComponent<game::Ads_Manager>();

            completePanel = hidden("CompletePanel");
            failpanel = hidden("FailPanel");
            pausePanel = hidden("PausePanel");
            soundOnBtn = &s.create("SoundOnBtn");
            soundOffBtn = &s.create("SoundOffBtn");
            wheel = &s.create("WheelBtn");
            btn = &s.create("ButtonsBtn");
            tilt = &s.create("TiltBtn");
            failscores = text("FailScores");
            winScores = text("WinScores");
            timerTxt = text("PauseTimer");
            offer = hidden("DoubleCoins");
            // The ring is a child of the hidden offer, so it is not live until the offer is shown,
            // although it was never switched off itself.
            offerRing = &s.create("Ring", offer).addComponent<engine::UIImage>();
            offerRing->fill = engine::UIImage::Fill::Radial360;
            offerRing->fillAmount = 0.0f;
            offerMore = hidden("DoubleCoinsMore");
            for (int i = 0; i < 3; ++i) rateOptions.push_back(hidden("Rate" + std::to_string(i)));
            for (int i = 0; i < 5; ++i) filledStars.push_back(hidden("Star" + std::to_string(i)));
            GameObject& m = s.create("Panels");
            lm = &m.addComponent<game::LevelManager>();
            lm->completePanel = completePanel;
            lm->failpanel = failpanel;
            lm->pausePanel = pausePanel;
            lm->soundOnBtn = soundOnBtn;
            lm->soundOffBtn = soundOffBtn;
            lm->wheel = wheel;
            lm->btn = btn;
            lm->tilt = tilt;
            lm->failscores = failscores;
            lm->winScores = winScores;
            lm->timerTxt = timerTxt;
            // The order matters, as the entries are told apart by index: the offer, its ring, then
            // the further panel.
            lm->DoubleCoinsPannel = {offer, &offerRing->gameObject(), offerMore};
            lm->rateOptions = rateOptions;
            lm->filledStars = filledStars;

            respawnPanel = hidden("RespawnPanel");
            respawnRing = &s.create("RespawnRing", respawnPanel).addComponent<engine::UIImage>();
            // Starts empty, so any fill seen later was put there by the code under test.
            respawnRing->fillAmount = 0.0f;
            spawnPoint = &s.create("FirstSpawn");
            // The spawn point lies 40 units along z from the start marker, which stays at the
            // origin, so a respawned bus can be told from one that never moved.
            spawnPoint->transform.localPosition = {0, 0, 40};
            GameObject& start = s.create("StartCube");
            std::vector<GameObject*> buses;
            for (int i = 0; i < 4; ++i) {
                GameObject& b = s.create("Bus" + std::to_string(i));
                b.tag = "Player";
                b.addComponent<engine::Rigidbody>();
                b.addComponent<engine::BoxCollider>();
                // Each bus carries its own detector, but all four share one respawn panel, ring
                // and spawn point.
                auto& d = b.addComponent<game::crash>();
                d.RespawnPannel = respawnPanel;
                d.fillImage = respawnRing;
                d.carSpawningPoint = spawnPoint;
                // The traffic does not exist yet at this point; bus 0 gets its list further down,
                // and the other buses keep an empty one.
                d.cars = {};
                // Left hidden, so that the level controller decides which bus goes live.
                b.setActive(false);
                buses.push_back(&b);
            }
            bus = buses[0];
            detector = bus->getComponent<game::crash>();
            gs = &s.create("Level").addComponent<game::GameStart>();
            gs->levelTime = 600.0f;  // no time-up in these tests
            gs->buses = buses;
            gs->startCube = &start;

            // A rigid body gets a kinematic Rigidbody and a solid box. The others get no Rigidbody
            // and a trigger box, so they mark a volume instead of blocking the way.
            auto body = [&](const char* n, const char* tag, bool rigid) {
                GameObject& g = s.create(n);
                g.tag = tag;
                if (rigid) g.addComponent<engine::Rigidbody>().setKinematic(true);
                g.addComponent<engine::BoxCollider>().isTrigger = !rigid;
                return &g;
            };
            car = body("TrafficCar", "MovingCar", true);
            person = body("Pedestrian", "MovingPerson", false);
            water = body("Lake", "Water", false);
            // The ring of the coin offer is also named "Ring", so reach this object through the
            // pointer and not by name.
            other = body("Ring", "Ring", false);
            for (int i = 0; i < 2; ++i) cars.push_back(&s.create("Parked" + std::to_string(i)));
            // Has to follow the loop that creates the parked cars, or the detector would be given
            // an empty list.
            detector->cars = cars;
            // Runs last, when lm, gs and the buses are already set, so a test can change their
            // fields here before the first frame. An empty function is skipped.
            if (extra) extra(s);
        });
        // After this frame the controller has shown the driven bus, and tests can start from a
        // running level.
        frames(1);  // first-live steps
    }

    bool busHeld() const { return bus->getComponent<engine::Rigidbody>()->isKinematic(); }
    // A body touching the bus's trigger volume.
    void touch(GameObject* g) { detector->onTriggerEnter(*g->getComponent<engine::BoxCollider>()); }
    bool boxOn(GameObject* g) const { return g->getComponent<engine::BoxCollider>()->enabled; }
    // Usable once makeLevel() has built the scene with the advert object, as the static instance
    // is dereferenced without a null check.
    game::Ads_Manager& facade() const { return *game::Ads_Manager::Instance; }
};

}  // namespace play_testing

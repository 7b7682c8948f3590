// Behind the main menu's buttons: the player's bus turning slowly on a stand in the depot's
// showroom, in its paint and on its tyres. It settles once nobody touches the menu, so an idle
// menu keeps one picture on screen instead of drawing the room again and again.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/frontend/Outfit.h"

namespace content {

using engine::GameObject;

// Keeps the stand's bus the one the saved keys name, rebuilt when the garage changes it.
class HeroBus : public engine::Component {
public:
    GameObject* stand = nullptr;
    game::MaterialList tyreSets;
    // Framed for the smallest bus; a bigger one moves the camera back along its line of sight.
    GameObject* camera = nullptr;
    glm::vec3 eye{0.0f}, target{0.0f};
    // The bus, paint and tyre set to show, from the saved keys: an unowned or out-of-range bus
    // is the first, any other value out of range the first scheme or set.
    struct Look {
        int bus = 0, paint = 1, tyre = 1;
        bool operator==(const Look&) const = default;
    };
    static Look wanted(engine::PrefsStore& prefs);
    void refresh();
    void update() override { refresh(); }

private:
    Look shown_{-1, -1, -1};
    GameObject* bus_ = nullptr;
};

// Turns the stand while the menu is in use (and whenever it shows again) and brings it gently
// to rest after `restAfter` seconds without input.
class HeroStand : public engine::Component {
public:
    float degreesPerSecond = 10.0f;
    double restAfter = 2.0;
    GameObject* awaitShown = nullptr;  // the idle clock starts once this is on screen
    // At rest since the frame before: the picture on screen is the one at rest.
    bool resting() const { return resting_; }
    void update() override;

private:
    double idle_ = 0.0;
    float speed_ = 1.0f;  // share of the full turn rate
    bool resting_ = false;
    std::uint64_t lastFrame_ = 0;
};

// Tells the renderer the menu's world is still while the stand rests and nothing else of the
// world shows (the garage's turntable keeps turning).
class MenuStillness : public engine::Component {
public:
    HeroStand* stand = nullptr;
    void lateUpdate() override;
};

// The showroom's lamps and room come from `buildShowroom`; this adds the camera and the stand.
HeroStand& buildMenuHero(engine::Scene& s, GameObject& root);

}  // namespace content

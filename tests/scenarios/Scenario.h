// Plays the shipped scenes as a player meets them: the real level files, bus models and physics
// world, the desktop adverts, driven by the autopilot, scripted keys or taps at screen positions.
// Nothing here fires a contact or sets a game flag; checks read what the player would see.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"
#include "game/services/ServiceSetup.h"

namespace engine {
class Camera;
}

namespace scenario {

struct LevelStart {
    int level = 1;
    int bus = 0;   // stored under "Bus"
    int mode = 0;  // stored under "Mode" (4 rain, 5 snow)
    bool autopilot = true;
    int coins = 0;
};

class Scenario : public ::testing::Test {
protected:
    Scenario();
    ~Scenario() override;

    // Stores the player's choices and loads the level's scene, as the level selection would.
    void startLevel(const LevelStart& start);
    // A level with the player at the wheel, past its loading screen.
    void play(int level, int bus = 0) {
        startLevel({.level = level, .bus = bus, .autopilot = false});
        seconds(5);
    }
    void openMainMenu();

    // Frames are counted, not game seconds: held game time must not stall a test.
    void frames(int n) { engine.runFrames(n); }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs until `done` holds (checked after each frame) or `maxSeconds` of frames have run.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // What the player sees.
    engine::GameObject* live(const std::string& name) const;  // first live object of that name
    bool shown(const std::string& name) const { return live(name) != nullptr; }
    engine::GameObject* renderingCamera();
    std::string clock() const;
    engine::GameObject* bus() const;
    // Drawn clear, it and all it holds: there, but nothing of it shows.
    static bool drawnClear(const engine::GameObject& g);
    // The live UI rectangles a player can read or press: texts and buttons.
    std::vector<engine::RectTransform*> liveLabelsAndControls();

    // A finger on the centre of the named live button. Fails the test when the UI hit test at
    // that point does not find the button (something lies over it); returns whether it was hit.
    bool tap(const std::string& buttonName);
    bool tap(engine::GameObject* button);
    // The same check without the press.
    bool reachable(engine::GameObject* button);
    bool reachable(const std::string& buttonName);
    void press(engine::Key key);  // down this frame, up the next
    // A key as a finger presses it: down for a tenth of a second, then up.
    static constexpr int kPressFrames = 6;
    void hold(engine::Key key, int frames = kPressFrames);
    // Test set-up, as if the player had driven there: the bus stands `distance` before `target`
    // on the line from `from`, facing it. What it then touches is the physics world's doing.
    void placeBus(glm::vec3 target, glm::vec3 from, float distance);
    // The gamepad, as a player holds it (values stay until changed).
    void drive(float throttle, float steer = 0.0f, float brake = 0.0f);
    // Every live object with this tag.
    std::vector<engine::GameObject*> tagged(const std::string& tag) const;

    // Closes a full-screen desktop advert the way a player does, with its close or skip button.
    bool closeAdvert();

    engine::Engine engine{{.headless = true}};
    engine::ScriptedInput* input = nullptr;
    std::unique_ptr<game::InstalledServices> services;
    std::filesystem::path dataDir;
};

}  // namespace scenario

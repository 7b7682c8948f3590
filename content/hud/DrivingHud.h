// The readouts a driver glances at: speed, the next stop, the route map and the stopping aid.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/hud/BayContact.h"
#include "content/hud/LevelHud.h"
#include "content/levels/LevelFile.h"
#include "engine/render/Render.h"
#include "game/services/settings/PlayerChoice.h"

namespace game {
class VehicleController;
}

namespace content {

namespace world {
struct BuiltWorld;
}

// Lives on the level set-up's root, so it runs only while that level is played.
class DrivingHud : public engine::Component {
public:
    struct Config {
        float guideAhead = 45.0f;  // the bay guide shows from this far before a stop …
        float guidePast = 12.0f;   // … until this far past it
        float mapInset = 14.0f;    // between the route and the map's edge
        float roundFarTo = 10.0f;  // the stop distance from 100 m on, so the label changes less often
    };
    Config config;

    const LevelFile* level = nullptr;  // held by the set-up's LevelFileHolder
    LevelHud hud;
    std::vector<BayContact*> frontContacts, backContacts;  // by station, in route order
    float busLength = 12.0f;                               // the driven bus's, for the guide's mark

    // Map pieces, made by addDrivingHud
    std::vector<GameObject*> roadDots;
    std::vector<GameObject*> stageDots;  // by stage
    GameObject *busDot = nullptr, *busNose = nullptr;

    bool headingUp = false;
    float routePosition = 0.0f;  // metres along the route road, the bus's nearest point

    // A stop's name as the HUD shows it.
    static std::string stopName(const Stage& stage);
    static int speedIn(float kmh, game::SpeedUnits units);
    // The stage the route waits for, and the first station from there (stage count when none).
    int currentStage() const;
    int nextStation() const;
    int stopsLeft() const;

    void start() override;
    void update() override;
    void toggleMap();
    void recentre();

private:
    struct Fitted {
        engine::UIText* label;
        float base;         // the builder's size, the largest it may take
        std::string shown;  // what it was fitted to
    };
    // Writes a label that shrinks to fit its box; refitted when what it shows changes.
    void writeFitted(engine::UIText* t, const std::string& s);
    std::vector<Fitted> fitted_;
    game::VehicleController* activeBus() const;
    void showSpeed(const game::VehicleController* bus);
    void showNextStop();
    void showBayGuide(const game::VehicleController* bus);
    void drawMap(glm::vec2 busAt, glm::vec2 busDir);
    float headingUpScale() const;  // canvas units per metre
    glm::vec2 mapPoint(glm::vec2 p, glm::vec2 busAt, glm::vec2 busDir) const;
    void place(GameObject* dot, glm::vec2 p, glm::vec2 busAt, glm::vec2 busDir);

    glm::vec2 mapCentre_{0.0f};
    float mapScale_ = 1.0f;  // canvas units per metre
    int stagesDrawn_ = -1;
};

// Paints the contact markers, makes the map's dots and puts a DrivingHud on `root`.
DrivingHud& addDrivingHud(engine::Scene& s, const LevelFile& lf, const world::BuiltWorld& built, GameObject& root,
                          const LevelHud& hud);

}  // namespace content

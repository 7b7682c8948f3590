// The driving HUD on the shipped levels: what its labels, lamps and road markers say as the
// autopilot or a player drives.
#include <cmath>
#include <cctype>
#include <optional>

#include "scenarios/Scenario.h"

#include "content/levels/LevelFile.h"
#include "content/world/WorldBuilder.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/shared/SavedKeys.h"
#include "game/vehicle/VehicleController.h"

namespace scenario {
namespace {

// Runs level 2 and compares what the HUD shows with the state of the bus, the level file and the
// saved preferences. Each test starts the level, runs frames until a HUD element or a driving
// state turns up, then reads labels through `text`, lamps through `lampLit` and road markers
// through `markersLit`. Objects are looked up by name at each reading, so the helpers follow them
// as they come and go. The constructor picks English before a level starts, because the tests
// match English words. Tests that play the driver switch the autopilot off and queue pointer or
// tilt events.
class DrivingHud : public Scenario {
protected:
    DrivingHud() { game::chooseLanguage(engine.prefs(), "en"); }
    // An object that is not found and one without a UIText both read as "<hidden>", so callers can
    // compare strings without a null check.
    std::string text(const std::string& name) const {
        engine::GameObject* g = live(name);
        auto* t = g ? g->getComponent<engine::UIText>() : nullptr;
        return t ? t->text : "<hidden>";
    }
    // Null while there is no bus, so a wait that may begin before the bus exists has to test the
    // pointer first.
    game::VehicleController* controller() const {
        engine::GameObject* b = bus();
        return b ? b->getComponent<game::VehicleController>() : nullptr;
    }
    // The number in a label such as "Bay ahead: 12 m"; nothing when there is none.
    static std::optional<int> number(const std::string& s) {
        // Parsing starts at the first digit and std::stoi stops at the first character after the
        // number, so "Bay ahead: 12 m" gives 12. A minus sign in front would be dropped.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(s[i]))) return std::stoi(s.substr(i));
        return std::nullopt;
    }
    bool won() const { return game::GameStart::winBool || game::LevelManager::isComplete; }
    // Green has to beat red by more than 0.2, so white (1, 1, 1) and yellow (1, 1, 0) are not
    // green while (0.2, 0.8, 0.3) is. Blue plays no part.
    static bool green(glm::vec4 c) { return c.g > 0.6f && c.g > c.r + 0.2f; }
    // A lamp that is not live counts as unlit.
    bool lampLit(const char* name) const {
        engine::GameObject* g = live(name);
        return g && green(g->getComponent<engine::UIImage>()->color);
    }
    // The live road markers: those of the stop the route waits for.
    std::vector<bool> markersLit() const {
        // A marker that is not live adds no entry, so comparing with a two-element vector also
        // checks that both are there. The back marker comes first.
        std::vector<bool> out;
        for (const char* name : {"BackMarker", "FrontMarker"})
            if (engine::GameObject* g = live(name))
                out.push_back(green(g->getComponent<engine::MeshRenderer>()->material->color));
        return out;
    }
};

TEST_F(DrivingHud, TheSpeedLabelFollowsTheBusInKmhAndMph) {
    startLevel({.level = 2});
    // Above 25 km/h the two units round to clearly different numbers: 25 km/h is about 16 mph. The
    // absolute value lets reversing count too.
    ASSERT_TRUE(runUntil([&] { return controller() && std::abs(controller()->speedKmh()) > 25.0f; }, 60));
    struct Case {
        int stored;
        const char* unit;
        float perKmh;
    };
    // Only the stored 2 gives mph. Putting it between the others makes the label change to mph and
    // back again, and 7 shows that an unknown value reads as km/h.
    for (Case c :
         {Case{0, "km/h", 1.0f}, Case{2, "mph", 1.0f / 1.609344f}, Case{1, "km/h", 1.0f}, Case{7, "km/h", 1.0f}}) {
        engine.prefs().setInt(game::keys::Units, c.stored);
        // The HUD needs a frame to take up the new unit. The speed is read after that frame, so
        // label and expectation describe the same moment.
        frames(1);
        float kmh = std::abs(controller()->speedKmh());
        // Both sides round to the nearest whole number: 40 km/h times 1 / 1.609344 is 24.85, so
        // the label must say 25.
        EXPECT_EQ(text("SpeedText"), std::to_string(std::lround(kmh * c.perKmh))) << "stored " << c.stored;
        EXPECT_EQ(text("SpeedUnit"), c.unit) << "stored " << c.stored;
    }
    auto* dial = live("SpeedArc")->getComponent<engine::UIImage>();
    // The arc fills by the share of the model's top speed, so a bus at a quarter of it shows 0.25.
    EXPECT_NEAR(dial->fillAmount, std::abs(controller()->speedKmh()) / controller()->model().topSpeedKmh, 0.01f);
}

TEST_F(DrivingHud, NextStopAndStopsLeftAdvanceAtEachStopUntilTheLevelIsWon) {
    content::LevelLoad lf = content::loadLevelFile(content::levelFilePath(2));
    ASSERT_TRUE(lf);
    std::vector<std::string> expected;
    int stations = lf.level->stationCount();
    for (const content::Stage& st : lf.level->stages)
        if (st.kind == content::StageKind::Station)
            expected.push_back("Next: " + st.name + " / Stops left: " + std::to_string(stations--));

    startLevel({.level = 2});
    std::vector<std::string> seen;
    int lastDistance = 1 << 30, rises = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            std::string now = text("NextStopText") + " / " + text("StopsLeft");
            if (now != "<hidden> / <hidden>" && (seen.empty() || seen.back() != now)) {
                seen.push_back(now);
                lastDistance = 1 << 30;
            }
            if (auto d = number(text("StopDistance"))) {
                rises += *d > lastDistance + 10;  // the autopilot never backs far
                lastDistance = *d;
            }
            return won();
        },
        400));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rises, 0) << "the distance to the next stop only falls between stops";
    // Between the win and the complete panel the route reads as done.
    frames(2);
    ASSERT_FALSE(shown("CompletePanel"));
    EXPECT_EQ(text("NextStopText") + " / " + text("StopsLeft"), "Route finished / Stops left: 0");
    EXPECT_EQ(text("StopDistance"), "");
}

class WarningVolume : public DrivingHud, public ::testing::WithParamInterface<int> {};

// Driven straight through level 1's first warning volume, the panel shows while any part of the
// bus's body is inside and goes once all of it is out.
TEST_P(WarningVolume, ShowsWhileAnyPartOfTheBusIsInside) {
    play(1, GetParam());
    closeAdvert();
    tap("TutorialCloseBtn");
    engine::GameObject* vol = live("Warning 1");
    ASSERT_NE(vol, nullptr);
    glm::vec3 dir = vol->transform.forward();
    dir.y = 0;
    dir = glm::normalize(dir);
    float depth = vol->getComponent<engine::BoxCollider>()->size.get().z;
    glm::vec3 mid = vol->transform.position();
    placeBus(mid, mid - dir, depth / 2 + 25.0f);
    const engine::BoxCollider* body = nullptr;
    for (const auto& c : bus()->components())
        if (auto* b = dynamic_cast<engine::BoxCollider*>(c.get()); b && !b->isTrigger && !body) body = b;
    ASSERT_NE(body, nullptr);
    float half = depth / 2 + body->size.get().z / 2;
    // The contact markers and the crash volume count too: the bus is out once the last of them is.
    float tail = body->size.get().z / 2;
    std::vector<engine::GameObject*> todo{bus()};
    while (!todo.empty()) {
        engine::GameObject* g = todo.back();
        todo.pop_back();
        for (engine::GameObject* c : g->children()) todo.push_back(c);
        for (const auto& c : g->components())
            if (auto* b = dynamic_cast<engine::BoxCollider*>(c.get())) {
                glm::vec3 rear = g->transform.position() +
                                 g->transform.rotation() * (b->center.get() - glm::vec3(0, 0, b->size.get().z / 2));
                glm::vec3 mid0 = bus()->transform.position() + bus()->transform.rotation() * body->center.get();
                tail = std::max(tail, glm::dot(mid0 - rear, bus()->transform.forward()));
            }
    }
    float out = depth / 2 + tail;
    drive(0.35f);
    int inside = 0, outside = 0, wrong = 0;
    bool passed = false;
    runUntil(
        [&] {
            glm::vec3 c = bus()->transform.position() + bus()->transform.rotation() * body->center.get();
            float s = glm::dot(c - mid, dir);
            bool panel = shown("WarningPanel");
            if (std::abs(s) < half - 0.4f) inside += 1, wrong += !panel;
            // The physics world lets a sliding contact go a little late: up to 2.6 m at this speed.
            if (s > out + 3.5f) outside += 1, wrong += panel, passed = true;
            return passed && outside > 30;
        },
        60);
    EXPECT_TRUE(passed) << "the bus never left the volume";
    EXPECT_GT(inside, 60);
    EXPECT_EQ(wrong, 0) << "frames with the panel wrong, of " << inside << " inside and " << outside << " past";
}

INSTANTIATE_TEST_SUITE_P(Buses, WarningVolume, ::testing::Values(0, 1, 2, 3),
                         [](const auto& i) { return "bus" + std::to_string(i.param); });

TEST_F(DrivingHud, TheBayGuideCountsDownAndTheContactsLightOnTheRoadAndInTheHud) {
    startLevel({.level = 2});
    ASSERT_TRUE(runUntil([&] { return shown("BayGuide"); }, 120));
    EXPECT_FALSE(lampLit("FrontLamp"));
    EXPECT_FALSE(lampLit("BackLamp"));
    EXPECT_EQ(markersLit(), (std::vector<bool>{false, false})) << "nothing touched yet";

    // Each lamp lights as its end of the bus reaches its marker: both only once the bus is
    // nearly in the bay, whichever end comes first.
    std::vector<int> distances;
    // The signed distance at which each lamp was first seen lit; empty means it has not lit yet.
    std::optional<int> frontAt, backAt;
    // The bus counts as held by the stop once its rigid body is kinematic, and that ends the
    // approach.
    auto held = [&] {
        auto* rb = bus()->getComponent<engine::Rigidbody>();
        return rb && rb->isKinematic();
    };
    ASSERT_TRUE(runUntil(
        [&] {
            std::string guide = text("BayDistance");
            // Distance ahead is positive, any other wording with a number is negative, and a label
            // without a number gives 0: "Bay ahead: 12 m" is 12, while a 2 in another wording is
            // -2.
            int d = guide.rfind("Bay ahead", 0) == 0 ? *number(guide) : number(guide) ? -*number(guide) : 0;
            // Only distances still ahead are kept, so the list describes the approach and not what
            // follows it.
            if (d > 0) distances.push_back(d);
            if (!frontAt && lampLit("FrontLamp")) frontAt = d;
            if (!backAt && lampLit("BackLamp")) backAt = d;
            return held();
        },
        60));
    // This must stop the test when it fails, since front() and back() below need a non-empty list.
    ASSERT_GE(distances.size(), 10u);
    EXPECT_GT(distances.front(), 30);
    EXPECT_LE(distances.back(), 3);
    // Neighbours may be equal, because a whole number stays on the label for several frames.
    for (std::size_t i = 1; i < distances.size(); ++i) EXPECT_LE(distances[i], distances[i - 1]) << i;
    ASSERT_TRUE(frontAt && backAt);
    // The absolute value accepts a lamp that lights just before or just after the zero point: 6
    // and -2 both pass, 9 does not.
    EXPECT_LE(std::abs(*frontAt), 7);
    EXPECT_LE(std::abs(*backAt), 7) << "not when the front of the bus passes over it";
    frames(1);
    EXPECT_TRUE(lampLit("FrontLamp"));
    EXPECT_TRUE(lampLit("BackLamp"));
    EXPECT_EQ(markersLit(), (std::vector<bool>{true, true}));

    // On to the next stop: its guide starts dark again.
    ASSERT_TRUE(runUntil([&] { return !shown("BayGuide"); }, 60));
    // The guide had to vanish first. Waiting at once for it to show would be satisfied by the stop
    // just served.
    ASSERT_TRUE(runUntil([&] { return shown("BayGuide"); }, 120));
    EXPECT_FALSE(lampLit("FrontLamp"));
    EXPECT_EQ(markersLit(), (std::vector<bool>{false, false}));
}

TEST_F(DrivingHud, TheHornSoundsWhileItsButtonIsHeld) {
    auto rec = std::make_unique<engine::RecordingAudio>();
    // The plain pointer is taken before the engine becomes the owner, and is good only as long as
    // the engine keeps this backend.
    auto* audio = rec.get();
    engine.setAudioBackend(std::move(rec));
    startLevel({.level = 2, .autopilot = false});
    ASSERT_TRUE(runUntil([&] { return !shown("LoadingPanel"); }, 10));
    ASSERT_TRUE(reachable("HornBtn"));
    // Pointer events carry window pixels, so the button's centre is converted from canvas units.
    glm::vec2 px = engine.ui().toWindow(live("HornBtn")->getComponent<engine::RectTransform>()->rect().center());
    auto at = [&](const char* type) {
        // The event is queued for the next frame, so nothing happens until the test runs frames.
        input->add(engine.time().frameCount + 1, "pointer", {type, std::to_string(px.x), std::to_string(px.y)});
    };
    at("down");
    seconds(0.5);
    EXPECT_FALSE(audio->playing("horn").empty()) << "held";
    at("up");
    frames(3);
    EXPECT_TRUE(audio->playing("horn").empty()) << "let go";
}

TEST_F(DrivingHud, RecentreShowsInTiltModeOnlyAndTheMapTurnsWithATap) {
    startLevel({.level = 2, .autopilot = false});
    ASSERT_TRUE(runUntil([&] { return !shown("LoadingPanel"); }, 10));
    EXPECT_FALSE(shown("RecentreBtn")) << "buttons mode";
    // Each steering mode has a preference key of its own, so the old one is cleared as the new one
    // is set.
    engine.prefs().setInt(game::keys::Btn, 0);
    engine.prefs().setInt(game::keys::Tilt, 1);
    input->add(engine.time().frameCount + 1, "tilt", {"0.3"});
    frames(3);
    ASSERT_TRUE(shown("RecentreBtn"));
    EXPECT_TRUE(tap("RecentreBtn"));
    // The tap takes the tilt of the moment, 0.3, as the new neutral position.
    EXPECT_FLOAT_EQ(controller()->tiltNeutral, 0.3f);

    EXPECT_EQ(text("MapMode"), "N");
    EXPECT_TRUE(tap("RouteMap"));
    EXPECT_EQ(engine.prefs().getInt(game::keys::MapView), 2);
    frames(1);
    EXPECT_NE(text("MapMode"), "N");
    auto* dot = live("MapBus")->getComponent<engine::RectTransform>();
    EXPECT_EQ(dot->offset, glm::vec2(0.0f)) << "heading-up keeps the bus in the middle";
    auto* nose = live("MapBusNose")->getComponent<engine::RectTransform>();
    EXPECT_NEAR(nose->offset.x, 0.0f, 1e-3f);
    // The offset's y axis grows downwards, so a negative value puts the nose above the bus.
    EXPECT_LT(nose->offset.y, 0.0f) << "and pointing up";
    EXPECT_TRUE(tap("RouteMap"));
    EXPECT_EQ(engine.prefs().getInt(game::keys::MapView), 1);
}

// The wheel gives way to tilt steering while a panel holds the game, but the chosen mode is
// still the wheel: no recentre button where the wheel was.
TEST_F(DrivingHud, RecentreStaysHiddenInWheelModeBehindAPanel) {
    engine.prefs().setInt(game::keys::Btn, 0);
    engine.prefs().setInt(game::keys::Wheel, 1);
    startLevel({.level = 2, .autopilot = false});
    ASSERT_TRUE(runUntil([&] { return !shown("LoadingPanel"); }, 10));
    EXPECT_TRUE(shown("SteeringWheel"));
    ASSERT_TRUE(tap("PauseBtn"));
    closeAdvert();
    frames(2);
    ASSERT_TRUE(shown("ResumeBtn"));
    EXPECT_FALSE(shown("RecentreBtn"));
}

// With "Slow down: stop ahead" up, the volume's marker is lit on the road ahead of the bus, not
// in the air over it.
TEST_F(DrivingHud, TheWarningsMarkerLiesOnTheRoadAhead) {
    startLevel({.level = 2});
    ASSERT_TRUE(runUntil([&] { return shown("WarningPanel"); }, 120));
    std::vector<engine::MeshRenderer*> lit;
    for (const auto& o : engine.scene().objects())
        if (o->isLive() && o->name == "Marker" && o->parent() && o->parent()->name.rfind("Warning ", 0) == 0)
            if (auto* r = o->getComponent<engine::MeshRenderer>(); r && r->enabled) lit.push_back(r);
    ASSERT_EQ(lit.size(), 1u);
    engine::GameObject& marker = lit[0]->gameObject();
    glm::vec3 at = marker.transform.position();
    EXPECT_LT(std::abs(at.y - content::world::kRoadY), 0.1f) << "the marker floats at " << at.y << " m";
    EXPECT_LT(lit[0]->mesh->boundsMax.y - lit[0]->mesh->boundsMin.y, 0.01f) << "a marking, not a box";
    EXPECT_TRUE(lit[0]->material && lit[0]->material->mainTexture) << "it carries its word";
    glm::vec3 toMarker = at - bus()->transform.position();
    EXPECT_GT(glm::dot(toMarker, bus()->transform.forward()), 0.0f) << "ahead of the bus";
    // Read from the driver's seat, not mirrored: the word starts on the driver's left.
    glm::vec3 first{0.0f}, last{0.0f};
    for (const auto& v : lit[0]->mesh->vertices) (v.uv.x < 0.5f ? first : last) += v.position;
    const glm::mat4& m = marker.transform.worldMatrix();
    glm::vec3 along = glm::vec3(m * glm::vec4(last / 2.0f, 1.0f)) - glm::vec3(m * glm::vec4(first / 2.0f, 1.0f));
    EXPECT_GT(glm::dot(along, bus()->transform.right()), 0.0f) << "the word reads mirrored";
}

// The boxes a driver reads or presses, near a stop (the guide and the warning up), in each
// steering mode: apart from each other and on the canvas.
TEST_F(DrivingHud, ItsBoxesStayApartFromEachOtherAndTheControlsInEveryMode) {
    startLevel({.level = 2});
    ASSERT_TRUE(runUntil([&] { return shown("BayGuide") && shown("WarningPanel"); }, 120));
    engine.input().tiltNeedsAsking = true;  // a browser that asks first: its button shows in tilt mode
    const char* boxes[] = {"PauseBtn",        "TimerBox",      "CameraBtn",     "ShareBtn", "LeftLightOnBtn",
                           "RightLightOnBtn", "DoorBtn",       "WarningPanel",  "Gear",     "GearForwardSign",
                           "SteerLeftBtn",    "SteerRightBtn", "SteeringWheel", "GasBtn",   "BrakeBtn",
                           "HandbrakeBtn",    "HornBtn",       "RecentreBtn",   "Speedo",   "NextStop",
                           "RouteMap",        "BayGuide",      "AllowTiltBtn"};
    struct Mode {
        const char* key;
        const char* shows;
    };
    for (Mode m : {Mode{game::keys::Btn, "SteerLeftBtn"}, Mode{game::keys::Wheel, "SteeringWheel"},
                   Mode{game::keys::Tilt, "AllowTiltBtn"}}) {
        for (const char* k : {game::keys::Btn, game::keys::Wheel, game::keys::Tilt})
            engine.prefs().setInt(k, k == m.key ? 1 : 0);
        frames(2);
        ASSERT_TRUE(shown(m.shows)) << m.key;
        std::vector<std::pair<std::string, engine::UIRectF>> live;
        for (const char* name : boxes)
            if (engine::GameObject* g = this->live(name))
                live.emplace_back(name, g->getComponent<engine::RectTransform>()->rect());
        EXPECT_GE(live.size(), 18u) << m.key;
        for (std::size_t i = 0; i < live.size(); ++i) {
            const engine::UIRectF& a = live[i].second;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= engine::kCanvasWidth && a.y + a.h <= engine::kCanvasHeight)
                << live[i].first << " leaves the screen";
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const engine::UIRectF& b = live[j].second;
                bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << m.key << ": " << live[i].first << " and " << live[j].first;
            }
        }
    }
}

// The brake key held at a standstill backs the bus up: the gear reads R until it is let go.
TEST_F(DrivingHud, TheGearReadsReverseWhileTheBrakeKeyBacksTheBusUp) {
    play(2);
    ASSERT_TRUE(runUntil([&] { return !shown("LoadingPanel"); }, 10));
    EXPECT_TRUE(shown("GearForwardSign"));
    input->add(engine.time().frameCount + 1, "down", {"Down"});
    seconds(2);
    ASSERT_LT(controller()->speedKmh(), -1.0f) << "backing up";
    EXPECT_TRUE(shown("GearReverseSign"));
    EXPECT_TRUE(shown("ReverseRed"));
    EXPECT_FALSE(shown("GearForwardSign"));
    input->add(engine.time().frameCount + 1, "up", {"Down"});
    frames(2);
    EXPECT_TRUE(shown("GearForwardSign")) << "let go: forward is the chosen direction again";
    EXPECT_TRUE(shown("ForwardRed"));
}

// Driving by keys or a pad, the thumbs' controls step aside after a few seconds and come back at
// the first click or touch; a mouse only passing over leaves them away, and tapping the place
// of a faded control still presses it.
TEST_F(DrivingHud, TheDrivingControlsFadeWhileKeysOrAPadDriveAndReturnAtATouch) {
    startLevel({.level = 2, .autopilot = false});
    seconds(5);
    auto alpha = [this](const char* name) { return live(name)->getComponent<engine::UIImage>()->color.a; };
    const float gas = alpha("GasBtn"), left = alpha("SteerLeftBtn");
    ASSERT_GT(gas, 0.5f);
    ASSERT_TRUE(shown("PauseBtn"));
    // The handbrake key: driving input that keeps the bus where it stands.
    hold(engine::Key::Space, 60 * 3);
    EXPECT_FLOAT_EQ(alpha("GasBtn"), gas) << "three seconds of keys are not yet enough";
    hold(engine::Key::Space, 60 * 2);
    EXPECT_LT(alpha("GasBtn"), 0.01f);
    EXPECT_LT(alpha("SteerLeftBtn"), 0.01f);
    EXPECT_LT(alpha("Gear") + alpha("LeftLightOnBtn"), 0.02f);
    EXPECT_GT(alpha("PauseBtn"), 0.5f) << "the pause button never fades";
    EXPECT_GT(alpha("Speedo"), 0.5f) << "nor do the readouts";

    glm::vec2 gasAt = engine.ui().toWindow(live("GasBtn")->getComponent<engine::RectTransform>()->rect().center());
    input->add(engine.time().frameCount + 1, "pointer", {"move", std::to_string(gasAt.x), std::to_string(gasAt.y)});
    frames(3);
    EXPECT_LT(alpha("GasBtn"), 0.01f) << "a passing mouse is no touch";

    // A click on the open road brings them back; a pad then drives them away again.
    glm::vec2 road = engine.ui().toWindow(engine.ui().canvasRect().center()) + glm::vec2(0, 60);
    input->add(engine.time().frameCount + 1, "click", {std::to_string(road.x), std::to_string(road.y)});
    frames(2);
    EXPECT_FLOAT_EQ(alpha("GasBtn"), gas);
    drive(0.0f, 0.6f);  // steering a standing bus
    seconds(4.5);
    drive(0.0f);
    EXPECT_LT(alpha("GasBtn"), 0.01f);
    // A press on the faded gas both presses it and brings the controls back.
    input->add(engine.time().frameCount + 1, "pointer", {"down", std::to_string(gasAt.x), std::to_string(gasAt.y)});
    frames(2);
    EXPECT_FLOAT_EQ(alpha("GasBtn"), gas);
    EXPECT_FLOAT_EQ(alpha("SteerLeftBtn"), left);
    EXPECT_TRUE(controller()->throttleInput > 0.5f) << "the touch pressed the faded gas";
    input->add(engine.time().frameCount + 1, "pointer", {"up", std::to_string(gasAt.x), std::to_string(gasAt.y)});
    frames(2);
}

}  // namespace
}  // namespace scenario

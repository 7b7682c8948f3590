#include "content/hud/DrivingHud.h"

#include <algorithm>
#include <cmath>

#include "content/world/BusModels.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Translate.h"
#include "game/passengers/activeArrow.h"
#include "game/play/GameStart.h"
#include "game/shared/SavedKeys.h"
#include "game/vehicle/VehicleController.h"

namespace content {

namespace {

using namespace ui;

// Formats are translated whole, filled in the language in use.
constexpr const char* kNextStopFormat = engine::N_("Next: {1}");
constexpr const char* kDistanceFormat = engine::N_("{1} m");
constexpr const char* kStopsLeftFormat = engine::N_("Stops left: {1}");
constexpr const char* kRouteFinished = engine::N_("Route finished");
constexpr const char* kBayAheadFormat = engine::N_("Bay ahead: {1} m");
constexpr const char* kBayBehindFormat = engine::N_("Bay behind: {1} m");
// Plain texts stay English in the label; the label shows their translation.
constexpr const char* kInTheBay = "In the bay";
constexpr const char* kNorthUp = "N";
constexpr const char* kHeadingUp = "\u25B2";

constexpr float kMapSize = 200.0f;
constexpr float kHeadingUpMetres = 150.0f;  // at least this far from the bus fits the map when heading up
constexpr float kTrackWidth = 260.0f;

std::string format(const char* fmt, int v) { return engine::trf(fmt, {std::to_string(v)}); }
// A stop's name is shown in the language too.
std::string format(const char* fmt, const std::string& v) { return engine::trf(fmt, {engine::tr(v)}); }

// Glyphs are laid out again whenever a text changes, so only a new value writes.
bool write(engine::UIText* t, const std::string& s) {
    if (!t || t->text == s) return false;
    t->text = s;
    return true;
}

// A long stop name or a long translation shrinks to its box rather than spill out of it. The
// width is a generous guess at the font's average advance: no glyph metrics exist headless.
float fittedSize(const engine::UIText& t, float base) {
    const std::string& shown = t.shown();
    auto chars =
        static_cast<float>(std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    auto* r = t.gameObject().getComponent<engine::RectTransform>();
    float width = r ? r->size.x : 0.0f, advance = t.bold ? 0.66f : 0.62f;
    if (chars <= 0.0f || width <= 0.0f) return base;
    // Never below what a phone can still read.
    return std::clamp(width / (chars * advance), std::min(base, 24.0f), base);
}

void showIf(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}
using game::tint;

// The nearest point of the route near where the bus was last, so a road passing close to an
// earlier stretch does not make the position jump; a respawn far off falls back to the whole line.
float projectNear(const Polyline& line, glm::vec2 p, float hint, float window) {
    const auto& pts = line.points();
    const auto& cum = line.cumulative();
    float best = -1.0f, bestDist = 1e30f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (cum[i + 1] < hint - window || cum[i] > hint + window) continue;
        glm::vec2 a = pts[i], ab = pts[i + 1] - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float d = glm::length(p - (a + ab * t));
        if (d < bestDist) {
            bestDist = d;
            best = cum[i] + t * std::sqrt(len2);
        }
    }
    if (best < 0.0f || bestDist > 20.0f) return line.project(p).s;
    return best;
}

glm::vec2 groundOf(glm::vec3 v) { return {v.x, v.z}; }

}  // namespace

std::string DrivingHud::stopName(const Stage& stage) { return stage.name; }

int DrivingHud::speedIn(float kmh, game::SpeedUnits units) {
    float v = std::abs(kmh);
    if (units == game::SpeedUnits::Mph) v /= 1.609344f;
    return std::isfinite(v) ? static_cast<int>(std::lround(std::min(v, 999.0f))) : 0;
}

int DrivingHud::currentStage() const {
    int count = level ? static_cast<int>(level->stages.size()) : 0;
    return std::clamp(game::activeArrow::cubeIndex, 0, count);
}

int DrivingHud::nextStation() const {
    int count = level ? static_cast<int>(level->stages.size()) : 0;
    for (int i = currentStage(); i < count; ++i)
        if (level->stages[i].kind == StageKind::Station) return i;
    return count;
}

int DrivingHud::stopsLeft() const {
    if (!level) return 0;
    int n = 0;
    for (int i = currentStage(); i < static_cast<int>(level->stages.size()); ++i)
        n += level->stages[i].kind == StageKind::Station;
    return n;
}

game::VehicleController* DrivingHud::activeBus() const {
    auto* gs = game::GameStart::instance;
    GameObject* bus = gs ? game::at(gs->buses, gs->busIndex) : nullptr;
    return bus && bus->isLive() ? bus->getComponent<game::VehicleController>() : nullptr;
}

void DrivingHud::start() {
    if (!level) return;
    // North-up fits the whole route and its stops in the map.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 p : level->routeRoad().line.points()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    mapCentre_ = (lo + hi) * 0.5f;
    float span = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
    mapScale_ = (kMapSize - 2 * config.mapInset) / span;
    headingUp = prefs().getInt(game::keys::MapView) == 2;
    for (engine::UIText* t : {hud.nextStopTxt, hud.stopsLeftTxt, hud.stopDistanceTxt, hud.bayDistanceTxt})
        if (t) fitted_.push_back({t, t->fontSize, ""});
    routePosition = level->startAt;
}

void DrivingHud::writeFitted(engine::UIText* t, const std::string& s) {
    write(t, s);
    for (Fitted& f : fitted_)
        if (f.label == t && f.shown != t->shown()) {
            f.shown = t->shown();
            t->fontSize = fittedSize(*t, f.base);
        }
}

void DrivingHud::toggleMap() {
    headingUp = !headingUp;
    prefs().setInt(game::keys::MapView, headingUp ? 2 : 1);
}

void DrivingHud::recentre() {
    if (auto* bus = activeBus()) bus->recalibrateTilt();
}

void DrivingHud::update() {
    if (!level) return;
    game::VehicleController* bus = activeBus();
    // The wheel steers by tilt while a panel holds the game; the player's mode is still the wheel.
    showIf(hud.recentreBtn, bus && bus->controlMode == game::VehicleController::ControlMode::Tilt &&
                                prefs().getInt(game::keys::Wheel) != 1);
    showSpeed(bus);
    glm::vec2 at{0.0f}, dir{0.0f, 1.0f};
    if (bus) {
        at = groundOf(bus->gameObject().transform.position());
        glm::vec2 f = groundOf(bus->gameObject().transform.forward());
        if (glm::length(f) > 1e-3f) dir = glm::normalize(f);
        routePosition = projectNear(level->routeRoad().line, at, routePosition, 40.0f);
    }
    showNextStop();
    showBayGuide(bus);
    write(hud.mapModeTxt, headingUp ? kHeadingUp : kNorthUp);
    if (engine().seen()) drawMap(at, dir);
}

void DrivingHud::showSpeed(const game::VehicleController* bus) {
    game::SpeedUnits units = game::chosenUnits(prefs());
    float kmh = bus ? bus->speedKmh() : 0.0f;
    int v = speedIn(kmh, units);
    write(hud.speedTxt, std::to_string(v));
    write(hud.speedUnitTxt, game::unitsCaption(units));
    if (hud.speedDial) {
        float top = bus ? std::max(bus->model().topSpeedKmh, 1.0f) : 1.0f;
        hud.speedDial->setFillAmount(std::abs(kmh) / top);
    }
}

// Formatted every frame, so a change of language shows at once; written only when it differs.
void DrivingHud::showNextStop() {
    // The final stop stays the route's stage after the win; the player has finished it.
    if (game::GameStart::outcome == game::Outcome::Won) {
        writeFitted(hud.nextStopTxt, engine::tr(kRouteFinished));
        writeFitted(hud.stopsLeftTxt, format(kStopsLeftFormat, 0));
        writeFitted(hud.stopDistanceTxt, "");
        return;
    }
    int next = nextStation();
    int count = static_cast<int>(level->stages.size());
    writeFitted(hud.nextStopTxt, next < count ? format(kNextStopFormat, stopName(level->stages[next])) : "");
    writeFitted(hud.stopsLeftTxt, format(kStopsLeftFormat, stopsLeft()));
    if (next >= count) {
        writeFitted(hud.stopDistanceTxt, "");
        return;
    }
    float d = std::max(level->stages[next].at - routePosition, 0.0f);
    int shown = d >= 100.0f ? static_cast<int>(std::lround(d / config.roundFarTo) * config.roundFarTo)
                            : static_cast<int>(std::lround(d));
    writeFitted(hud.stopDistanceTxt, format(kDistanceFormat, shown));
}

void DrivingHud::showBayGuide(const game::VehicleController* bus) {
    int cur = currentStage();
    int count = static_cast<int>(level->stages.size());
    bool station = cur < count && level->stages[cur].kind == StageKind::Station;
    float d = station ? level->stages[cur].at - routePosition : 0.0f;
    bool near = bus && station && d < config.guideAhead && d > -config.guidePast;
    showIf(hud.bayGuide, near);
    if (!near) return;
    busLength = world::busDimensions(game::keys::clampIndex(bus->busIndex, world::kBusCount)).length;

    int m = static_cast<int>(std::lround(d));
    writeFitted(hud.bayDistanceTxt, m > 0   ? format(kBayAheadFormat, m)
                                    : m < 0 ? format(kBayBehindFormat, -m)
                                            : kInTheBay);
    float range = config.guideAhead + config.guidePast;
    float perMetre = kTrackWidth / range, bayAt = config.guideAhead * perMetre;
    if (auto* r = hud.bayZone ? hud.bayZone->getComponent<engine::RectTransform>() : nullptr) {
        r->size.x = 2 * world::kBayHalfLength * perMetre;
        r->offset.x = bayAt - r->size.x / 2;
    }
    if (auto* r = hud.bayBusMark ? hud.bayBusMark->getComponent<engine::RectTransform>() : nullptr) {
        r->size.x = busLength * perMetre;
        r->offset.x = std::clamp((config.guideAhead - d) * perMetre, 0.0f, kTrackWidth) - r->size.x / 2;
    }
    int stationNo = 0;
    for (int i = 0; i < cur; ++i) stationNo += level->stages[i].kind == StageKind::Station;
    auto lit = [&](const std::vector<BayContact*>& list) {
        BayContact* c = game::at(list, stationNo);
        return c && c->lit;
    };
    if (hud.frontLamp) hud.frontLamp->color = lit(frontContacts) ? ui::colors::go : ui::colors::neutral;
    if (hud.backLamp) hud.backLamp->color = lit(backContacts) ? ui::colors::go : ui::colors::neutral;
}

float DrivingHud::headingUpScale() const {
    return std::max(mapScale_, (kMapSize / 2 - config.mapInset) / kHeadingUpMetres);
}

glm::vec2 DrivingHud::mapPoint(glm::vec2 p, glm::vec2 busAt, glm::vec2 busDir) const {
    if (!headingUp) return glm::vec2(-(p.x - mapCentre_.x), -(p.y - mapCentre_.y)) * mapScale_;
    glm::vec2 d = p - busAt;
    return glm::vec2(glm::dot(d, rightOf(busDir)), -glm::dot(d, busDir)) * headingUpScale();
}

// Off the map is hidden by its ink, so no object changes its liveness as the map turns.
void DrivingHud::place(GameObject* dot, glm::vec2 p, glm::vec2 busAt, glm::vec2 busDir) {
    auto* r = dot ? dot->getComponent<engine::RectTransform>() : nullptr;
    auto* img = dot ? dot->getComponent<engine::UIImage>() : nullptr;
    if (!r || !img) return;
    r->offset = mapPoint(p, busAt, busDir);
    float half = kMapSize / 2 - 6.0f;
    bool inside = std::abs(r->offset.x) <= half && std::abs(r->offset.y) <= half;
    img->color.a = inside ? 1.0f : 0.0f;
}

void DrivingHud::drawMap(glm::vec2 busAt, glm::vec2 busDir) {
    const Polyline& line = level->routeRoad().line;
    // North-up strings the dots along the whole road; heading-up only along the stretch the map
    // can show, out to its corners, so they stay close enough to read as a road.
    float from = 0.0f, to = line.length();
    if (headingUp) {
        float reach = 1.42f * (kMapSize / 2) / headingUpScale();
        from = std::max(routePosition - reach, 0.0f);
        to = std::min(routePosition + reach, line.length());
    }
    float step = (to - from) / static_cast<float>(std::max<std::size_t>(roadDots.size(), 2) - 1);
    for (std::size_t i = 0; i < roadDots.size(); ++i)
        place(roadDots[i], line.at(from + step * static_cast<float>(i)).position, busAt, busDir);
    int cur = currentStage();
    for (std::size_t i = 0; i < stageDots.size() && i < level->stages.size(); ++i) {
        const Stage& st = level->stages[i];
        int idx = static_cast<int>(i);
        if (cur != stagesDrawn_)
            tint(stageDots[i], idx < cur                       ? glm::vec4(0.45f, 0.48f, 0.55f, 1.0f)
                               : idx == cur                    ? ui::colors::gold
                               : st.kind == StageKind::Station ? ui::colors::primary
                                                               : ui::colors::text);
        place(stageDots[i], line.at(st.at).position, busAt, busDir);
    }
    stagesDrawn_ = cur;
    place(busDot, busAt, busAt, busDir);
    if (auto* r = busNose ? busNose->getComponent<engine::RectTransform>() : nullptr) {
        glm::vec2 ahead = mapPoint(busAt + busDir, busAt, busDir) - mapPoint(busAt, busAt, busDir);
        float len = glm::length(ahead);
        r->offset = len > 1e-6f ? ahead / len * 10.0f : glm::vec2(0.0f, -10.0f);
    }
}

DrivingHud& addDrivingHud(engine::Scene& s, const LevelFile& lf, const world::BuiltWorld& built, GameObject& root,
                          const LevelHud& hud) {
    auto& dh = s.create("DrivingHud", &root).addComponent<DrivingHud>();
    dh.level = &lf;
    dh.hud = hud;

    for (const world::StationObjects& st : built.stations)
        for (bool front : {true, false}) {
            GameObject* sensor = front ? st.frontSensor : st.backSensor;
            if (BayContact* bc = sensor ? addBayContact(s, *sensor, front) : nullptr)
                (front ? dh.frontContacts : dh.backContacts).push_back(bc);
        }

    // The map: the road as a string of dots, a dot per stage, the bus over them with its nose.
    GameObject* area = hud.mapArea;
    if (!area) return dh;
    constexpr int kRoadDots = 28;
    for (int i = 0; i < kRoadDots; ++i)
        dh.roadDots.push_back(&picture(s, area, "MapRoad", {at::center, {0, 0}, {5, 5}},
                                       {.color = {0.75f, 0.78f, 0.85f, 1.0f}, .radius = 2.5f}));
    for (const Stage& st : lf.stages) {
        float size = st.kind == StageKind::Station ? 13.0f : 9.0f;
        dh.stageDots.push_back(&picture(s, area, st.kind == StageKind::Station ? "MapStop" : "MapCheckpoint",
                                        {at::center, {0, 0}, {size, size}},
                                        {.radius = st.kind == StageKind::Station ? size / 2 : 1.5f}));
    }
    dh.busDot = &picture(s, area, "MapBus", {at::center, {0, 0}, {14, 14}}, {.color = colors::go, .radius = 7});
    dh.busNose =
        &picture(s, dh.busDot, "MapBusNose", {at::center, {0, -10}, {6, 6}}, {.color = colors::text, .radius = 3});
    return dh;
}

}  // namespace content

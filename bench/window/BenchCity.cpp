/*
 * Builds a repeatable town for timing: a ring road with scenery, moving cars, walkers and a bus,
 * and a HUD. buildCity makes everything once through Builder, which counts objects as it creates
 * them, and returns the counts. After that the components do the work each frame: movers turn a
 * distance along the ring into a position through ringPoint, and the HUD reads the bus's mover.
 * Layout and traffic share that one ring function, so road, pavements and lanes line up.
 */
#include "bench/window/BenchCity.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/assets/Meshes.h"
#include "content/assets/Textures.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"

namespace bench {

using engine::GameObject;
using engine::Scene;

namespace {

// The ring road: a rounded rectangle, driven anticlockwise seen from above.
constexpr float kHalfX = 180.0f, kHalfZ = 130.0f;

// Distance 0 is the corner at (-180, -130), and the walk sets off along +X. With sides of 360 and
// 260 m, s = 400 is 40 m up the second side, at (180, 0, -90). A positive laneOffset falls outside
// the ring, a negative one inside.
glm::vec3 ringPoint(float s, float laneOffset) {
    // Perimeter walk: s in metres, wrapping.
    const float lx = 2 * kHalfX, lz = 2 * kHalfZ, per = 2 * (lx + lz);
    // fmod keeps the sign of its first argument, so a single one would leave -6 negative. Adding
    // the perimeter and wrapping again gives 1234, which lets movers run backwards and look behind
    // the start.
    s = std::fmod(std::fmod(s, per) + per, per);
    glm::vec3 p, dir;
    if (s < lx) {
        p = {-kHalfX + s, 0, -kHalfZ};
        dir = {1, 0, 0};
    } else if ((s -= lx) < lz) {
        p = {kHalfX, 0, -kHalfZ + s};
        dir = {0, 0, 1};
    } else if ((s -= lz) < lx) {
        p = {kHalfX - s, 0, kHalfZ};
        dir = {-1, 0, 0};
    } else {
        // The tests above subtract the sides already passed, but the last one compares with lx
        // without taking it off, so that is done here.
        s -= lx;
        p = {-kHalfX, 0, kHalfZ - s};
        dir = {0, 0, -1};
    }
    // Lanes sit to the right of the direction of travel (+X is right of +Z forward).
    glm::vec3 right{dir.z, 0, -dir.x};
    return p + right * laneOffset;
}

// This is 4 * (180 + 130) = 1240 m and must stay equal to the perimeter worked out in ringPoint.
float ringPerimeter() { return 4 * (kHalfX + kHalfZ); }

// Moves its object round the ring; smoothing the heading over a look-ahead rounds the corners.
class RingMover : public engine::Component {
public:
    // s is not wrapped here, as ringPoint does that. The lane is measured from the ring's own
    // direction and not the mover's, so it keeps its side of the road when direction is -1.
    float s = 0, speed = 10, lane = 2.0f, height = 0;
    int direction = 1;
    void update() override {
        s += direction * speed * time().dt();
        glm::vec3 p = ringPoint(s, lane), ahead = ringPoint(s + direction * 6.0f, lane),
                  behind = ringPoint(s - direction * 6.0f, lane);
        // On a straight the average is p itself; near a corner it cuts inside. At the corner s =
        // 360 with lane 0, the points (180, -130), (180, -124) and (174, -130) give (178.5,
        // -128.5), and the heading is 45 degrees.
        glm::vec3 pos = (p * 2.0f + ahead + behind) * 0.25f;
        auto& t = gameObject().transform;
        t.setPosition(pos + glm::vec3(0, height, 0));
        glm::vec3 d = ahead - behind;
        // With no distance between the two points there is no heading to take, so the last
        // rotation stays.
        if (glm::length(d) > 1e-3f) t.setRotation(glm::quat(glm::vec3(0, std::atan2(d.x, d.z), 0)));
    }
};

// Walks back and forth along a pavement.
class Stroller : public engine::Component {
public:
    glm::vec3 a{0}, b{0};
    float speed = 1.3f, phase = 0;
    void update() override {
        // One unit of phase is one crossing from a to b, whatever its length. The floor of 0.1 m
        // prevents a division by zero when both ends are the same point.
        phase += time().dt() * speed / std::max(glm::length(b - a), 0.1f);
        // k runs from 0 to 1 while phase goes from 0 to 1, and back to 0 at 2. The cosine slows
        // the walk at both ends, so speed is an average and not the pace at each moment.
        float k = 0.5f - 0.5f * std::cos(phase * 3.14159265f);
        auto& t = gameObject().transform;
        // Standing on the pavement's top (0.18 m) with a slight bob in the step.
        t.setPosition(glm::mix(a, b, k) + glm::vec3(0, 0.18f + 0.875f + 0.04f * std::abs(std::sin(phase * 40.0f)), 0));
        glm::vec3 d = (std::fmod(phase, 2.0f) < 1.0f) ? b - a : a - b;
        t.setRotation(glm::quat(glm::vec3(0, std::atan2(d.x, d.z), 0)));
    }
};

// Scrolls a material's texture, like a river's current.
class Scroller : public engine::Component {
public:
    // update() uses this without a null test, so it must be set before the first frame. The offset
    // belongs to the material, so everything drawn with it scrolls together.
    std::shared_ptr<engine::Material> material;
    glm::vec2 velocity{0.0f, 0.03f};
    void update() override { material->mainTextureOffset += velocity * time().dt(); }
};

// The HUD's live parts: countdown text, speed, a clock ring.
class HudTicker : public engine::Component {
public:
    // These pointers are not owned and not tested: all four must be set before the first update,
    // and what they point to must live as long as this component.
    engine::UIText* timer = nullptr;
    engine::UIText* speed = nullptr;
    engine::UIImage* ring = nullptr;
    RingMover* bus = nullptr;
    void update() override {
        double left = 180.0 - time().time;
        // The fraction is cut off and the count stops at zero: at 65.4 s there are 114.6 s left,
        // shown as 01:54.
        int secs = std::max(0, int(left));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d", secs / 60, secs % 60);
        timer->text = buf;
        std::snprintf(buf, sizeof buf, "%d km/h", int(std::lround(bus->speed * 3.6f)));
        speed->text = buf;
        // The ring fills once every 10 s, independent of the countdown: at 12.5 s it stands at a
        // quarter.
        ring->setFillAmount(float(std::fmod(time().time, 10.0) / 10.0));
    }
};

// Objects and renderers are made through these helpers so that the counts match the scene. A ui()
// element counts as an object as well, while movers are counted by the caller.
struct Builder {
    Scene& s;
    CityStats stats;
    GameObject& obj(const std::string& name, GameObject* parent = nullptr) {
        ++stats.objects;
        return s.create(name, parent);
    }
    engine::MeshRenderer& draw(GameObject& g, std::shared_ptr<engine::Mesh> m, std::shared_ptr<engine::Material> mat,
                               bool isStatic) {
        auto& r = g.addComponent<engine::MeshRenderer>();
        r.mesh = std::move(m);
        r.material = std::move(mat);
        r.isStatic = isStatic;
        ++stats.renderers;
        return r;
    }
    // Four wheels: `front` gives half the track, the axle height and the front axle; `rearZ` the rear.
    void wheels(GameObject& body, const std::shared_ptr<engine::Mesh>& mesh,
                const std::shared_ptr<engine::Material>& mat, glm::vec3 front, float rearZ) {
        for (int w = 0; w < 4; ++w) {
            GameObject& wh = obj("Wheel", &body);
            draw(wh, mesh, mat, false);
            // The low bit of w picks the side and the high bit the axle: 0 is rear at -x, 3 is
            // front at +x. The wheels are children of the body, so they follow it without a mover
            // of their own.
            wh.transform.localPosition = {w % 2 ? front.x : -front.x, front.y, w / 2 ? front.z : rearZ};
            wh.transform.setEulerAngles({0, 0, 90});
        }
    }
    GameObject& ui(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 off, glm::vec2 size) {
        GameObject& g = obj(name, parent);
        engine::RectTransform::place(g.addComponent<engine::RectTransform>(), anchor, off, size);
        ++stats.uiElements;
        return g;
    }
};

// The unsigned product wraps by design. Only the upper 24 of 32 bits are used, because the low
// bits of such a generator repeat quickly; a float holds 24 bits exactly, so the result is at
// least 0 and always below 1.
float rnd(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
}

}  // namespace

CityStats buildCity(Scene& s) {
    Builder b{s, {}};
    // A fixed seed gives the same town each run, which keeps timings comparable. An rnd call added
    // or removed shifts every later draw, and so changes what is built after it.
    unsigned seed = 12345;
    s.environment().skyColor = {0.42f, 0.64f, 0.92f};
    s.environment().fogColor = {0.74f, 0.82f, 0.90f};
    s.environment().ambient = {0.38f, 0.40f, 0.46f};
    s.environment().fogStart = 80.0f;
    s.environment().fogEnd = 420.0f;

    GameObject& sun = b.obj("Sun");
    sun.addComponent<engine::DirectionalLight>().intensity = 1.05f;
    sun.transform.setEulerAngles({48, -35, 0});

    auto grassMat = content::material({1, 1, 1, 1}, content::grass());
    grassMat->mainTextureScale = {60, 60};
    b.draw(b.obj("Ground"), content::plane({900, 900}), grassMat, true);

    // Road: 12 m wide segments with lane marks, kerbs on both sides.
    auto roadMat = content::material({1, 1, 1, 1}, content::asphalt());
    auto kerbMat = content::material({1, 1, 1, 1}, content::kerb());
    auto paveMat = content::material({1, 1, 1, 1}, content::pavement());
    const float seg = 20.0f;
    // The 1240 m make 62 segments, each placed by its middle. Both side lengths, 360 and 260, are
    // multiples of 20, so no segment straddles a corner; other sizes would need another segment
    // length.
    for (float sPos = 0; sPos < ringPerimeter(); sPos += seg) {
        glm::vec3 p = ringPoint(sPos + seg * 0.5f, 0), d = ringPoint(sPos + seg * 0.5f + 1, 0) - p;
        float yaw = std::atan2(d.x, d.z);
        GameObject& road = b.obj("Road");
        b.draw(road, content::plane({12, seg}, {1, seg / 12}), roadMat, true);
        // The 2 cm lift keeps the road from lying in the same plane as the ground, where the two
        // would flicker.
        road.transform.localPosition = p + glm::vec3(0, 0.02f, 0);
        road.transform.setRotation(glm::quat(glm::vec3(0, yaw, 0)));
        for (float side : {-1.0f, 1.0f}) {
            GameObject& k = b.obj("Kerb", &road);
            b.draw(k, content::box({0.4f, 0.25f, seg}, {1, seg / 4}), kerbMat, true);
            // The kerb starts at the road's edge: 6.2 less half its 0.4 width is 6.0. The pavement
            // then runs from 6.4 to 9.4, with its top at 0.18, the height Stroller stands on.
            k.transform.localPosition = {side * 6.2f, 0.12f, 0};
            GameObject& pv = b.obj("Pavement", &road);
            b.draw(pv, content::box({3.0f, 0.18f, seg}, {1, seg / 3}), paveMat, true);
            pv.transform.localPosition = {side * 7.9f, 0.09f, 0};
        }
    }

    // Buildings outside and inside the ring, trees between them.
    const glm::vec3 wallColours[] = {{0.85f, 0.78f, 0.66f},
                                     {0.72f, 0.52f, 0.42f},
                                     {0.62f, 0.66f, 0.72f},
                                     {0.90f, 0.88f, 0.84f},
                                     {0.56f, 0.60f, 0.52f}};
    std::vector<std::shared_ptr<engine::Material>> walls;
    for (auto c : wallColours) walls.push_back(content::material({c, 1}));
    auto roofMat = content::material({0.30f, 0.28f, 0.30f, 1});
    auto trunkMat = content::material({0.40f, 0.28f, 0.18f, 1});
    auto leafMat = content::material({0.22f, 0.45f, 0.20f, 1});
    auto trunk = content::cylinder(0.25f, 3.0f, 8);
    auto crown = content::sphere(2.0f, 6, 10);
    for (float sPos = 10; sPos < ringPerimeter(); sPos += 14.0f) {
        for (float side : {-1.0f, 1.0f}) {
            float r = rnd(seed);
            glm::vec3 p = ringPoint(sPos, side * (20.0f + 6.0f * rnd(seed)));
            if (r < 0.55f) {
                // Multiplying two draws favours low houses: heights run from 6 m to just under 28
                // m, but two middling draws of 0.5 give only 11.5 m.
                glm::vec3 size{8 + 6 * rnd(seed), 6 + 22 * rnd(seed) * rnd(seed), 8 + 6 * rnd(seed)};
                GameObject& h = b.obj("Building");
                // The remainder keeps the index within the list even if the product were to round
                // up to its size.
                b.draw(h, content::box(size), walls[int(rnd(seed) * walls.size()) % walls.size()], true);
                h.transform.localPosition = p + glm::vec3(0, size.y * 0.5f, 0);
                GameObject& roof = b.obj("Roof", &h);
                b.draw(roof, content::box({size.x + 0.6f, 0.5f, size.z + 0.6f}), roofMat, true);
                roof.transform.localPosition = {0, size.y * 0.5f + 0.25f, 0};
            } else {
                GameObject& t = b.obj("Tree");
                t.transform.localPosition = p;
                GameObject& tr = b.obj("Trunk", &t);
                b.draw(tr, trunk, trunkMat, true);
                tr.transform.localPosition = {0, 1.5f, 0};
                GameObject& cr = b.obj("Crown", &t);
                b.draw(cr, crown, leafMat, true);
                cr.transform.localPosition = {0, 4.2f, 0};
                // The scale turns the 2 m radius into 1.6 to 2.6 m, so the crown's underside, at
                // most 2.6 m up, always covers the top of the 3 m trunk.
                cr.transform.localScale = glm::vec3(0.8f + 0.5f * rnd(seed));
            }
        }
    }

    // A pond with a slow current in the middle of the block.
    auto waterMat = content::material({1, 1, 1, 1}, content::water());
    waterMat->mainTextureScale = {6, 4};
    GameObject& pond = b.obj("Water");
    pond.tag = game::tags::Water;
    b.draw(pond, content::plane({80, 50}), waterMat, true);
    pond.transform.localPosition = {0, 0.05f, 0};
    // Only the material's offset changes, never the pond's transform, so the water can stay static
    // while its texture moves.
    b.obj("PondCurrent").addComponent<Scroller>().material = waterMat;

    // Traffic in the other lane, pedestrians on the pavements.
    auto carBody = content::box({1.9f, 1.1f, 4.3f});
    auto carCabin = content::box({1.7f, 0.8f, 2.2f});
    auto wheel = content::cylinder(0.38f, 0.3f, 12);
    auto tyreMat = content::material({0.08f, 0.08f, 0.09f, 1});
    auto glassMat = content::material({0.15f, 0.2f, 0.28f, 1});
    const glm::vec3 carColours[] = {
        {0.8f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.8f}, {0.9f, 0.9f, 0.9f}, {0.1f, 0.1f, 0.12f}, {0.2f, 0.6f, 0.3f}};
    for (int i = 0; i < 24; ++i) {
        GameObject& car = b.obj("Car");
        car.tag = game::tags::MovingCar;
        auto& r = b.draw(car, carBody, content::material({carColours[i % 5], 1}), false);
        r.blobShadow = true;
        r.blobRadius = 2.6f;
        auto& m = car.addComponent<RingMover>();
        // The cars start evenly spread, about 51.7 m apart, but their speeds differ, so the gaps
        // change as the run goes on.
        m.s = i * ringPerimeter() / 24.0f;
        m.speed = 9.0f + 3.0f * rnd(seed);
        m.lane = -3.0f;
        // Running backwards on the inner side sets the cars against the bus, which goes forwards
        // in lane +3.
        m.direction = -1;
        m.height = 0.75f;
        ++b.stats.movers;
        GameObject& cab = b.obj("Cabin", &car);
        b.draw(cab, carCabin, glassMat, false);
        cab.transform.localPosition = {0, 0.9f, -0.2f};
        b.wheels(car, wheel, tyreMat, {0.9f, -0.4f, 1.4f}, -1.4f);
    }
    // Stroller lifts the figure by 0.875, half the 1.75 given here, so the two must change
    // together.
    auto body = content::capsule(0.28f, 1.75f);
    const glm::vec3 shirts[] = {{0.9f, 0.4f, 0.1f}, {0.2f, 0.4f, 0.7f}, {0.7f, 0.2f, 0.5f}, {0.3f, 0.6f, 0.6f}};
    for (int i = 0; i < 30; ++i) {
        GameObject& p = b.obj("Person");
        p.tag = game::tags::MovingPerson;
        auto& r = b.draw(p, body, content::material({shirts[i % 4], 1}), false);
        r.blobShadow = true;
        r.blobRadius = 0.55f;
        auto& st = p.addComponent<Stroller>();
        float sPos = rnd(seed) * ringPerimeter(), side = rnd(seed) < 0.5f ? -1.0f : 1.0f;
        // 7.9 is the pavement's middle, as set with the road. A phase between 0 and 2 starts some
        // walkers outward and others on the way back.
        st.a = ringPoint(sPos, side * 7.9f);
        st.b = ringPoint(sPos + 12.0f, side * 7.9f);
        st.phase = rnd(seed) * 2;
        ++b.stats.movers;
    }

    // The bus: liveried body, windscreen, wheels; it laps the ring.
    GameObject& bus = b.obj("Bus");
    bus.tag = game::tags::Player;
    auto& br =
        b.draw(bus, content::box({2.55f, 3.0f, 11.0f}), content::material({1, 1, 1, 1}, content::busLivery(0)), false);
    br.blobShadow = true;
    br.blobRadius = 5.5f;
    auto& drive = bus.addComponent<RingMover>();
    // s is left at 0, so the bus starts at the ring's first corner; at 12 m/s a lap takes about
    // 103 s.
    drive.speed = 12.0f;
    drive.lane = 3.0f;
    drive.height = 1.7f;
    ++b.stats.movers;
    b.wheels(bus, content::cylinder(0.55f, 0.4f, 14), tyreMat, {1.2f, -1.3f, 3.8f}, -3.6f);
    GameObject& roof = b.obj("BusRoof", &bus);
    b.draw(roof, content::box({2.45f, 0.12f, 10.8f}), content::material({0.92f, 0.92f, 0.9f, 1}), false);
    roof.transform.localPosition = {0, 1.52f, 0};

    GameObject& cam = b.obj("MainCamera");
    cam.tag = game::tags::MainCamera;
    cam.addComponent<engine::Camera>().fieldOfView = 55.0f;
    auto& chase = cam.addComponent<game::ChaseCamera>();
    chase.target = &bus;
    chase.distance = 13.0f;
    chase.height = 5.0f;

    // HUD: countdown with its clock ring, speed, pedals and a camera button.
    GameObject& canvas = b.obj("Canvas");
    engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
    canvas.addComponent<engine::Canvas>();
    GameObject& top = b.ui("TopBar", &canvas, {0.5f, 0.0f}, {0, 44}, {360, 72});
    auto& topImg = top.addComponent<engine::UIImage>();
    topImg.color = {0.05f, 0.08f, 0.12f, 0.65f};
    topImg.cornerRadius = 18;
    GameObject& ringObj = b.ui("Clock", &top, {0.0f, 0.5f}, {44, 0}, {52, 52});
    auto& ring = ringObj.addComponent<engine::UIImage>();
    ring.color = {1.0f, 0.8f, 0.2f, 1};
    ring.fill = engine::UIImage::Fill::Radial360;
    ring.cornerRadius = 26;
    GameObject& timerObj = b.ui("TimerText", &top, {0.5f, 0.5f}, {20, 0}, {220, 60});
    auto& timer = timerObj.addComponent<engine::UIText>();
    timer.fontSize = 42;
    timer.bold = true;
    GameObject& speedObj = b.ui("Speed", &canvas, {1.0f, 1.0f}, {-140, -60}, {220, 60});
    auto& speed = speedObj.addComponent<engine::UIText>();
    speed.fontSize = 34;
    speed.align = engine::UIText::Align::Right;
    const char* buttons[] = {"BRAKE", "GAS", "CAM", "II"};
    for (int i = 0; i < 4; ++i) {
        // The first two buttons go in the bottom corners and the others at the top right. The
        // larger pair is 130 wide with a corner radius of 65, half of that, which makes them
        // round.
        glm::vec2 anchor = i < 2 ? glm::vec2(i == 0 ? 0.0f : 1.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
        glm::vec2 off = i == 0   ? glm::vec2(90, -90)
                        : i == 1 ? glm::vec2(-90, -170)
                                 : glm::vec2(i == 2 ? -150 : -60, 60);
        GameObject& btn = b.ui(buttons[i], &canvas, anchor, off, {i < 2 ? 130.0f : 72.0f, i < 2 ? 130.0f : 72.0f});
        auto& img = btn.addComponent<engine::UIImage>();
        img.color = {0.95f, 0.95f, 0.98f, 0.8f};
        img.cornerRadius = i < 2 ? 65 : 16;
        btn.addComponent<engine::UIButton>();
        GameObject& label = b.ui(std::string(buttons[i]) + "Label", &btn, {0.5f, 0.5f}, {0, 0}, {120, 50});
        auto& t = label.addComponent<engine::UIText>();
        t.text = buttons[i];
        t.fontSize = i < 2 ? 28 : 24;
        t.bold = true;
        t.color = {0.1f, 0.12f, 0.16f, 1};
    }
    // This comes last because it needs the texts, the ring and the bus's mover to exist already.
    auto& ticker = b.obj("Hud").addComponent<HudTicker>();
    ticker.timer = &timer;
    ticker.speed = &speed;
    ticker.ring = &ring;
    ticker.bus = &drive;
    return b.stats;
}

}  // namespace bench

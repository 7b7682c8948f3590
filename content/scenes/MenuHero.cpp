#include "content/scenes/MenuHero.h"

#include <algorithm>
#include <cmath>

#include "content/assets/Meshes.h"
#include "content/scenes/GarageBuses.h"
#include "content/world/BusModels.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/shared/SavedKeys.h"

namespace content {

namespace keys = game::keys;

namespace {
int oneToThree(int v) { return v >= 1 && v <= 3 ? v : 1; }
}  // namespace

HeroBus::Look HeroBus::wanted(engine::PrefsStore& p) {
    Look l;
    int stored = p.getInt(keys::Bus);
    bool owned = stored == 0 || (stored > 0 && stored < keys::kBusCount && p.getInt(keys::busOwned(stored + 1)) == 1);
    l.bus = owned ? stored : 0;
    l.paint = oneToThree(p.getInt(keys::busPaint(l.bus + 1)));
    l.tyre = oneToThree(p.getInt(keys::Tyre));
    return l;
}

void HeroBus::refresh() {
    if (!stand) return;
    Look want = wanted(prefs());
    if (want == shown_) return;
    if (bus_) scene().destroy(*bus_);
    DisplayBus b = buildDisplayBus(scene(), want.bus, stand, tyreSets);
    b.root->transform.localPosition = {0, 0.15f, 0};
    auto paint = game::materialAt(b.paints, want.paint - 1);
    game::repaint(b.body, paint);
    for (GameObject* d : b.doors) game::repaint(d, paint);
    game::repaintAll(b.tyres, game::materialAt(tyreSets, want.tyre - 1));
    bus_ = b.root;
    shown_ = want;
    if (camera) {
        auto size = [](int i) {
            const world::BusDimensions& d = world::busDimensions(i);
            return std::max(d.length, d.height * 2.4f);
        };
        // Bigger buses grow less than their length, so the room still shows around the biggest.
        float scale = std::sqrt(size(want.bus) / size(0));
        glm::vec3 aim = target + glm::vec3(0, (scale - 1.0f) * 1.5f, 0);
        camera->transform.localPosition = aim + (eye - target) * scale;
        camera->transform.lookAt(aim);
    }
}

void HeroStand::update() {
    const engine::Input& in = engine().input();
    bool touched = !in.pointerEvents().empty();
    for (int k = 0; k < static_cast<int>(engine::Key::Count) && !touched; ++k)
        touched = in.key(static_cast<engine::Key>(k));
    const double dt = time().unscaledDeltaTime;
    const auto frame = time().frameCount;
    if (frame != lastFrame_ + 1) touched = true;  // shown again: turn for the newcomer
    if (awaitShown && !awaitShown->isLive()) touched = true;
    lastFrame_ = frame;
    idle_ = touched ? 0.0 : idle_ + dt;
    // Eases out over a second, back up over half a second.
    const float target = idle_ < restAfter ? 1.0f : 0.0f;
    const float step = static_cast<float>(dt) * (target > speed_ ? 2.0f : 1.0f);
    const bool wasResting = speed_ == 0.0f;
    speed_ = std::clamp(speed_ + (target > speed_ ? step : -step), 0.0f, 1.0f);
    auto& t = gameObject().transform;
    if (speed_ > 0.0f)
        t.localRotation =
            glm::angleAxis(glm::radians(degreesPerSecond * speed_ * static_cast<float>(dt)), glm::vec3(0, 1, 0)) *
            t.localRotation.get();
    // Still once a whole frame has passed at rest, so the picture kept is the one at rest.
    resting_ = wasResting && speed_ == 0.0f;
}

void MenuStillness::lateUpdate() { scene().environment().still = stand && stand->isLive() && stand->resting(); }

HeroStand& buildMenuHero(engine::Scene& s, GameObject& root) {
    GameObject& cam = s.create("HeroCamera", &root);
    cam.addComponent<engine::Camera>().depth = 10;
    // Low and close, as a poster shows a bus; the bus stands left of the PLAY button.

    GameObject& stand = s.create("HeroStand", &root);
    auto& turning = stand.addComponent<HeroStand>();
    s.create("MenuStillness").addComponent<MenuStillness>().stand = &turning;
    auto& sr = stand.addComponent<engine::MeshRenderer>();
    sr.mesh = cylinder(7.0f, 0.3f, 48);
    sr.material = material({0.26f, 0.27f, 0.30f, 1});
    sr.material->roughness = 0.35f;
    sr.material->specular = 0.7f;
    stand.transform.localPosition = {0, 0.15f, 0};
    stand.transform.setEulerAngles({0, 40, 0});  // at rest the nose comes round towards the camera
    GameObject& rim = s.create("HeroStandRim", &stand);
    auto& rr = rim.addComponent<engine::MeshRenderer>();
    rr.mesh = ring(6.7f, 7.1f, 0.32f, 48);
    rr.material = material({0.95f, 0.75f, 0.12f, 1});

    auto& hero = root.addComponent<HeroBus>();
    hero.stand = &stand;
    hero.tyreSets = displayTyreSets();
    // Towards the room's far corner, so walls fill the view on every screen shape.
    hero.camera = &cam;
    hero.eye = {6.5f, 2.4f, -10.0f};
    hero.target = {-1.9f, 2.0f, -1.4f};
    hero.refresh();
    return turning;
}

}  // namespace content

/*
 * Turns crash events into something to see. The subscription made in CrashEffects::start sends a
 * water hit to Splash::burst and a struck person to fall(). Each effect then runs from its own
 * update: drops follow arcs computed from the time since the burst, and the figure is tipped from
 * its saved rotation until the crash flag clears. buildSplash lays the drops out once and returns
 * them hidden; burst reuses the same pieces each time.
 */
#include "content/effects/CrashEffects.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "content/assets/Meshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/play/GameStart.h"
#include "game/play/crash.h"
#include "game/presentation/BusMotion.h"
#include "game/shared/Common.h"

namespace content {

namespace {
constexpr float kGravity = 9.8f;
constexpr float kFallDegrees = 82.0f;  // lying on the road, not through it
}  // namespace

void Splash::burst(const glm::vec3& at, const glm::vec3& forward, float halfLength, float halfWidth) {
    at_ = at;
    // Flattened so a pitched bus still throws a level ring. A nearly vertical forward leaves
    // nothing to normalise, so +Z stands in.
    glm::vec3 f{forward.x, 0.0f, forward.z};
    forward_ = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    halfLength_ = halfLength;
    halfWidth_ = halfWidth;
    t_ = 0.0;
    gameObject().transform.setPosition(at_);
    gameObject().show();
    // Places the drops at once; otherwise they could show for a frame where the last burst left
    // them.
    update();
}

void Splash::update() {
    t_ += time().deltaTime;
    if (t_ >= kSeconds) {
        gameObject().hide();
        return;
    }
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), forward_);
    const float t = static_cast<float>(t_);
    for (const Drop& d : drops) {
        glm::vec3 from = side * (d.edge.x * halfWidth_) + forward_ * (d.edge.y * halfLength_);
        glm::vec3 out = glm::length(from) > 1e-4f ? glm::normalize(from) : side;
        // Velocity is read as x outward from the centre, y up, z sideways. Height is v*t -
        // 4.9*t*t, so a drop leaving at 4.5 m/s is back at the surface after about 0.92 s.
        glm::vec3 p = from + out * (d.velocity.x * t) + glm::vec3(0, d.velocity.y * t - 0.5f * kGravity * t * t, 0) +
                      side * (d.velocity.z * t);
        // Back under the surface is gone; the rest shrink as they fly.
        bool up = p.y > 0.0f;
        d.piece->setActive(up);
        if (!up) continue;
        d.piece->transform.localPosition = p;
        d.piece->transform.localScale = glm::vec3(d.size * (1.0f - 0.6f * t / float(kSeconds)));
    }
}

engine::GameObject& buildSplash(engine::Scene& s) {
    auto& g = s.create("Splash");
    auto& sp = g.addComponent<Splash>();
    std::mt19937 rng(11u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto drop = box({0.16f, 0.16f, 0.16f});
    auto spray = box({0.35f, 0.25f, 0.35f});
    auto water = unlit({0.55f, 0.78f, 0.92f, 1});
    auto foam = unlit({0.9f, 0.96f, 1.0f, 1});
    for (int i = 0; i < 48; ++i) {
        // Around the rim: a walk round the footprint's edge, so the bus stands in a ring of water.
        float a = 6.2831853f * (float(i) + u(rng) * 0.5f) / 48.0f;
        // The clamp squares the circle off toward the bus's footprint: 0 degrees gives (1, 0), 45
        // degrees about (0.92, 0.92).
        glm::vec2 edge{std::clamp(1.3f * std::cos(a), -1.0f, 1.0f), std::clamp(1.3f * std::sin(a), -1.0f, 1.0f)};
        bool big = i % 4 == 0;
        Splash::Drop d;
        d.piece = &s.create("Drop", &g);
        auto& r = d.piece->addComponent<engine::MeshRenderer>();
        r.mesh = big ? spray : drop;
        r.material = big ? foam : water;
        d.edge = edge;
        // Spray rises slowly and stays near the hull; drops fly out and high.
        d.velocity = big ? glm::vec3(0.6f + u(rng), 3.0f + 2.0f * u(rng), 0.0f)
                         : glm::vec3(1.5f + 2.5f * u(rng), 4.5f + 2.5f * u(rng), (u(rng) - 0.5f) * 1.5f);
        d.size = big ? 1.0f + u(rng) : 0.7f + 0.6f * u(rng);
        sp.drops.push_back(d);
    }
    g.hide();
    return g;
}

void CrashEffects::start() {
    figure_ = nullptr;
    struck_ = game::crash::hits.subscribe([this](game::crash::Struck what, engine::GameObject& hit) {
        if (what == game::crash::Struck::Person) fall(hit);
        if (what != game::crash::Struck::Water || !splash) return;
        game::GameStart* gs = game::GameStart::instance;
        engine::GameObject* bus = gs ? game::at(gs->buses, gs->busIndex) : nullptr;
        if (!bus) return;
        glm::vec3 at = bus->transform.position();
        // The bus gives the place but the water gives the height, so the ring starts at the
        // surface even if the bus is already lower.
        at.y = hit.transform.position().y;
        auto* hull = bus->getComponent<game::SinkingBus>();
        splash->burst(at, bus->transform.forward(), hull ? hull->halfLength : 5.0f, hull ? hull->halfWidth : 1.2f);
    });
}

void CrashEffects::fall(engine::GameObject& person) {
    // Must come before upright_ is overwritten: an earlier victim would stay lying, and one struck
    // twice would have its tipped pose saved as upright.
    standUp();
    engine::GameObject* figure = nullptr;
    for (engine::GameObject* c : person.children())
        if (c->name == "Figure") figure = c;
    game::GameStart* gs = game::GameStart::instance;
    engine::GameObject* bus = gs ? game::at(gs->buses, gs->busIndex) : nullptr;
    if (!figure || !bus) return;
    // Knocked away from the bus: tipped about the level line across that direction.
    glm::vec3 away = person.transform.position() - bus->transform.position();
    away.y = 0.0f;
    if (glm::length(away) < 1e-3f) away = bus->transform.forward();
    // Into the person's own frame, because the figure's rotation is relative to its parent.
    glm::vec3 local = glm::inverse(person.transform.rotation()) * glm::normalize(away);
    local.y = 0.0f;
    if (glm::length(local) < 1e-3f) local = {0, 0, 1};
    // Up cross away gives the tipping axis: for a push along +Z it is +X, and a positive turn
    // about +X carries the head toward +Z.
    axis_ = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(local)));
    figure_ = figure;
    upright_ = figure->transform.localRotation;
    fallen_ = 0.0;
}

void CrashEffects::standUp() {
    if (figure_) figure_->transform.localRotation = upright_;
    figure_ = nullptr;
}

// The crash flag must already be set when this first runs after a hit, or the figure is stood up
// again at once.
void CrashEffects::update() {
    if (!figure_) return;
    // Down until the bus is back on the road; a level that ends leaves the person lying.
    if (!game::crash::crashed) {
        standUp();
        return;
    }
    fallen_ = std::min(kFallSeconds, fallen_ + time().deltaTime);
    float u = static_cast<float>(fallen_ / kFallSeconds);
    // A stagger back first, then the fall gathers speed.
    float stagger = 8.0f * std::sin(u * 3.1415927f);
    // Halfway (u = 0.5) this is 20.5 + 4 = 24.5 degrees; at u = 1 the stagger term is zero and the
    // figure rests at 82.
    float degrees = kFallDegrees * u * u + stagger * (1.0f - u);
    // Built from upright_ each frame, so no error accumulates; the axis goes on the left because
    // it is in the parent's frame.
    figure_->transform.localRotation = glm::angleAxis(glm::radians(degrees), axis_) * upright_;
}

}  // namespace content

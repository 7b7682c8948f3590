#include "content/effects/Effects.h"

#include <cmath>
#include <random>

#include "content/assets/Meshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content {

namespace {
glm::vec3 cameraPosition(engine::Scene& s) {
    if (auto* cam = engine::activeCamera(s)) return cam->gameObject().transform.position();
    return glm::vec3(0.0f);
}
}  // namespace

void WeatherParticles::start() {
    std::mt19937 rng(kind == Kind::Rain ? 7u : 11u);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    auto mesh = kind == Kind::Rain ? content::box({0.03f, 0.7f, 0.03f}) : content::box({0.12f, 0.12f, 0.12f});
    auto mat = unlit(kind == Kind::Rain ? glm::vec4(0.75f, 0.82f, 0.95f, 0.8f) : glm::vec4(1, 1, 1, 1));
    int n = kind == Kind::Rain ? 420 : 320;
    centre_ = cameraPosition(scene());
    for (int i = 0; i < n; ++i) {
        auto& g = scene().create("drop", &gameObject());
        auto& r = g.addComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.material = mat;
        offsets_.push_back({u(rng) * box.x, u(rng) * box.y, u(rng) * box.z});
        drops_.push_back(&g);
    }
}

void WeatherParticles::update() {
    glm::vec3 cam = cameraPosition(scene());
    float dt = time().dt();
    float sway = kind == Kind::Snow ? 0.8f : 0.0f;
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        glm::vec3& o = offsets_[i];
        o.y -= fallSpeed * dt;
        o.x += std::sin(float(time().time) * 1.3f + float(i)) * sway * dt;
        if (o.y < -box.y * 0.5f) o.y += box.y;
        // Wrap around the camera so the weather is always where the player looks.
        glm::vec3 p = o + glm::vec3(cam.x, cam.y, cam.z);
        drops_[i]->transform.localPosition = p - gameObject().transform.position();
    }
}

void Confetti::start() {
    std::mt19937 rng(3u);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto mesh = content::box({0.25f, 0.04f, 0.18f});
    glm::vec4 colours[] = {{1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.4f, 1, 0.5f, 1}};
    for (int i = 0; i < 90; ++i) {
        auto& g = scene().create("bit", &gameObject());
        auto& r = g.addComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.material = unlit(colours[i % 4]);
        bits_.push_back(&g);
        velocity_.push_back({u(rng) * 4.0f, 7.0f + u(rng) * 3.0f, u(rng) * 4.0f});
    }
}

void Confetti::update() {
    t_ += time().deltaTime;
    double cycle = std::fmod(t_, 2.2);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
        float t = static_cast<float>(cycle);
        glm::vec3 v = velocity_[i];
        bits_[i]->transform.localPosition = glm::vec3(v.x * t, 3.0f + v.y * t - 4.9f * t * t, v.z * t);
        bits_[i]->transform.localRotation = glm::quat(glm::vec3(t * 5.0f + float(i), t * 3.0f, 0.0f));
    }
}

WeatherDressing buildWeather(engine::Scene& s, WeatherParticles::Kind kind, engine::GameObject* parent) {
    WeatherDressing d;
    d.effect = &s.create(kind == WeatherParticles::Kind::Rain ? "Rain" : "Snow", parent);
    auto& p = d.effect->addComponent<WeatherParticles>();
    p.kind = kind;
    p.fallSpeed = kind == WeatherParticles::Kind::Rain ? 16.0f : 2.2f;
    d.effect->setActive(false);
    d.ground = &s.create(kind == WeatherParticles::Kind::Rain ? "RainDressing" : "SnowDressing", parent);
    auto& r = d.ground->addComponent<engine::MeshRenderer>();
    r.mesh = plane({2000, 2000});
    r.material = kind == WeatherParticles::Kind::Rain ? material({0.2f, 0.25f, 0.32f, 0.35f})
                                                      : material({0.95f, 0.97f, 1.0f, 0.55f});
    d.ground->transform.localPosition = {0, 0.09f, 0};
    d.ground->setActive(false);
    return d;
}

engine::GameObject& buildConfetti(engine::Scene& s, engine::GameObject* parent) {
    auto& g = s.create("Confetti", parent);
    g.addComponent<Confetti>();
    g.setActive(false);
    return g;
}

}  // namespace content

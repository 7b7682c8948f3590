/*
 * Builds the rain, snow and confetti objects hidden and gives them their behaviour once shown. The
 * weather component has no per-frame work: it changes the scene's environment and leaves the
 * drawing to the renderer. Confetti creates its bits as children at start, then places them afresh
 * from the elapsed time in each update.
 */
#include "content/effects/Effects.h"

#include <cmath>
#include <random>

#include "content/assets/Meshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content {

void WeatherParticles::start() {
    bool rain = kind == Kind::Rain;
    scene().environment() = engine::withWeather(scene().environment(), rain ? 1.0f : 0.0f, rain ? 0.0f : 1.0f);
}

void Confetti::start() {
    // The fixed seed gives the same burst on each run.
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
        // Pushed together with `bits_`, so one index serves both lists. Upward speeds lie between
        // 4 and 10 m/s.
        velocity_.push_back({u(rng) * 4.0f, 7.0f + u(rng) * 3.0f, u(rng) * 4.0f});
    }
}

void Confetti::update() {
    t_ += time().deltaTime;
    // Positions come from the time within a 2.2 s loop, not from the last frame, so frame rate
    // cannot make them drift. A bit launched at 7 m/s ends at 3 + 15.4 - 23.7, about -5.3, then
    // restarts at 3.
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
    d.effect->addComponent<WeatherParticles>().kind = kind;
    d.effect->setActive(false);
    // The puddles and snow cover are drawn by the renderer on the ground itself.
    d.ground = &s.create(kind == WeatherParticles::Kind::Rain ? "RainDressing" : "SnowDressing", parent);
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

// Small visual effects made in code: weather particles around the camera, celebration confetti.
#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace content {

// Flakes or drops that fall on game time inside a box that follows the active camera.
class WeatherParticles : public engine::Component {
public:
    enum class Kind { Rain, Snow };
    Kind kind = Kind::Rain;
    float fallSpeed = 14.0f;
    glm::vec3 box{40.0f, 18.0f, 40.0f};
    void start() override;
    void update() override;

private:
    std::vector<engine::GameObject*> drops_;
    std::vector<glm::vec3> offsets_;
    glm::vec3 centre_{0.0f};
};

// Bits of colour that burst up and tumble down, looping while shown.
class Confetti : public engine::Component {
public:
    void start() override;
    void update() override;

private:
    std::vector<engine::GameObject*> bits_;
    std::vector<glm::vec3> velocity_;
    double t_ = 0.0;
};

// The rain or snow dressing: an effect object (particles) and a ground dressing (puddles or
// snow cover) under `parent`. Both are returned hidden; the mode selector shows them.
struct WeatherDressing {
    engine::GameObject* effect = nullptr;
    engine::GameObject* ground = nullptr;
};
WeatherDressing buildWeather(engine::Scene& s, WeatherParticles::Kind kind, engine::GameObject* parent);
engine::GameObject& buildConfetti(engine::Scene& s, engine::GameObject* parent);

}  // namespace content

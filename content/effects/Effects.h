// Small visual effects made in code: weather particles around the camera, celebration confetti.
#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace content {

// Rain or snow for the scene once shown: the renderer draws the falling drops around the
// camera and the wet or snowy look from the scene's environment, which this turns on.
class WeatherParticles : public engine::Component {
public:
    enum class Kind { Rain, Snow };
    Kind kind = Kind::Rain;
    void start() override;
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

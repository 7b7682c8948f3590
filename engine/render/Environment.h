// The scene-wide look the renderer reads: sun, sky, fog, time of day and weather. Plain data, so
// scene builders and tests can set and check it without a GL context.
#pragma once
#include <glm/glm.hpp>

namespace engine {

enum class TimeOfDay { Morning, Noon, Evening };

// Metres ahead that a level's fog never touches, whatever the town, time or weather: the next
// junction, car or pedestrian must always be in plain sight.
constexpr float kClearView = 60.0f;

// Colours are display (sRGB) values as authored; the renderer lights in linear space.
struct Environment {
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};  // sky light on up-facing surfaces
    glm::vec3 skyColor{0.55f, 0.72f, 0.92f};
    glm::vec3 fogColor{0.70f, 0.78f, 0.88f};  // also the sky at the horizon
    float fogStart = 60.0f;
    float fogEnd = 320.0f;

    // Unit vector the sunlight travels along (downwards for a sun above the horizon).
    glm::vec3 sunDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 sunColor{1.0f, 0.97f, 0.9f};
    float sunIntensity = 1.0f;
    TimeOfDay timeOfDay = TimeOfDay::Noon;
    // 0 by day, 1 at dusk: scales every material's `nightEmission` (lamps, lit windows).
    float night = 0.0f;
    float clouds = 0.35f;  // cover of the drifting cloud layer
    // Weather, 0..1: falling rain or snow around the camera, and what it leaves behind (a dark
    // wet road that mirrors bright lights; white on up-facing surfaces).
    float rain = 0.0f;
    float snowfall = 0.0f;
    float wetness = 0.0f;
    float snow = 0.0f;
    // When set, the scene's DirectionalLight (if any) gives way to `sunDirection`/`sunColor`.
    bool sunFromEnvironment = false;
    // Set by a scene whose world stands still (nothing moves, no sky to drift): while the camera
    // stays put, a frame that would look like the last may be left on screen.
    bool still = false;
};

// The sun, sky and fog of a time of day, keeping the town's own fog distances (but no nearer
// than `kClearView`) and tints: the town's sky, fog and ambient colours are the noon look, the
// other times shift them.
Environment withTimeOfDay(Environment town, TimeOfDay t);
// Rain or snow on top of a look: both dim the sun and pull the fog in, never inside `kClearView`.
Environment withWeather(Environment look, float rain, float snow);

}  // namespace engine

/*
 * Turns a town's look into the one to draw, in two steps that each take an Environment by value
 * and return the changed copy. The time of day sets the sun, night and clouds and shifts the
 * tints; weather then dims and greys that result. Weather has to come second: it scales the sun
 * intensity and reads the night value, both of which the first step overwrites.
 */
#include "engine/render/Environment.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Light travelling from a sun at `elevation` degrees above the horizon, from compass `azimuth`.
glm::vec3 sunTravel(float elevation, float azimuth) {
    float e = glm::radians(elevation), a = glm::radians(azimuth);
    // The sines and cosines point towards the sun, and the minus sign turns that into the way its
    // light travels: an elevation of 90 gives straight down, (0, -1, 0).
    return -glm::vec3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
}
}  // namespace

Environment withTimeOfDay(Environment env, TimeOfDay t) {
    env.timeOfDay = t;
    env.sunFromEnvironment = true;
    env.fogStart = std::max(env.fogStart, kClearView);
    env.fogEnd = std::max(env.fogEnd, env.fogStart + kClearView);
    switch (t) {
        case TimeOfDay::Morning:
            env.sunDirection = sunTravel(24.0f, 110.0f);
            env.sunColor = {1.0f, 0.86f, 0.70f};
            env.sunIntensity = 0.95f;
            env.skyColor = glm::mix(env.skyColor, glm::vec3(0.62f, 0.74f, 0.90f), 0.5f);
            env.fogColor = glm::mix(env.fogColor, glm::vec3(0.93f, 0.84f, 0.74f), 0.45f);
            env.ambient *= glm::vec3(1.0f, 0.96f, 0.92f);
            env.night = 0.0f;
            env.clouds = 0.3f;
            break;
        case TimeOfDay::Noon:
            env.sunDirection = sunTravel(58.0f, 200.0f);
            env.sunColor = {1.0f, 0.97f, 0.92f};
            env.sunIntensity = 1.05f;
            env.night = 0.0f;
            env.clouds = 0.35f;
            break;
        case TimeOfDay::Evening:
            // Dusk rather than night: the street still reads, and the lamps are on.
            env.sunDirection = sunTravel(7.0f, 280.0f);
            env.sunColor = {1.0f, 0.58f, 0.34f};
            env.sunIntensity = 0.6f;
            env.skyColor = {0.22f, 0.28f, 0.48f};
            env.fogColor = {0.72f, 0.50f, 0.42f};
            env.ambient = env.ambient * glm::vec3(0.72f, 0.68f, 0.74f);
            env.night = 1.0f;
            env.clouds = 0.45f;
            break;
    }
    return env;
}

Environment withWeather(Environment env, float rain, float snow) {
    rain = std::clamp(rain, 0.0f, 1.0f);
    snow = std::clamp(snow, 0.0f, 1.0f);
    float storm = std::max(rain, snow);
    if (storm <= 0.0f) return env;
    env.rain = rain;
    env.snowfall = snow;
    env.wetness = rain;
    env.snow = snow;
    env.sunIntensity *= 1.0f - 0.5f * storm;
    env.clouds = std::max(env.clouds, 0.55f + 0.4f * storm);
    glm::vec3 overcast = rain >= snow ? glm::vec3(0.56f, 0.60f, 0.66f) : glm::vec3(0.80f, 0.83f, 0.88f);
    float dusk = env.night;
    overcast *= 1.0f - 0.45f * dusk;
    env.fogColor = glm::mix(env.fogColor, overcast, 0.7f * storm);
    env.skyColor = glm::mix(env.skyColor, overcast * 0.92f, 0.65f * storm);
    // The fog start shrinks with the storm but stops at kClearView, or at its own value if that
    // was already nearer: in a full storm 100 becomes max(40, 60) = 60, while 50 stays 50.
    env.fogStart = std::max(env.fogStart * (1.0f - 0.6f * storm), std::min(env.fogStart, kClearView));
    env.fogEnd = std::max(env.fogEnd * (1.0f - 0.45f * storm), env.fogStart + kClearView);
    return env;
}

}  // namespace engine

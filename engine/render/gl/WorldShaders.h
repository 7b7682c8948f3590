// GLSL for the 3D pass. Each source compiles as GLSL 3.30 core and GLSL ES 3.00; quality
// variants are picked by the defines put in front (PIXEL_LIGHT, SHADOWS, REFLECTIONS, LAMPS).
#pragma once

namespace engine::gl::shaders {

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kWeatherVs;
extern const char* const kWeatherFs;

}  // namespace engine::gl::shaders

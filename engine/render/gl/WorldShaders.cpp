/*
 * Holds the GLSL of the 3D pass as vertex and fragment pairs for lit meshes, sky, shadow depth and
 * falling weather. Each pair shares its in and out variables by name, so both halves must be built
 * with the same defines; vShadow, for one, exists only with SHADOWS. LAMPS and REFLECTIONS use
 * values declared under PIXEL_LIGHT and so need it defined too. Mesh and sky work in linear light
 * and end with sqrt, while weather writes its tint as it comes. The filmic curve stands in both
 * mesh and sky: change both together, or fogged scenery and the horizon behind it drift apart in
 * tone.
 */
#include "engine/render/gl/WorldShaders.h"

namespace engine::gl::shaders {

// Colours arrive as display values and are squared into linear light (a gamma of 2 is close
// enough and costs one multiply); the result goes through a filmic curve and back with sqrt.
// Low quality lights per vertex, which is exact for the flat faces most shapes have and cheap on
// a software rasteriser; the other levels add per-pixel highlights, shadows and lamp light.
//
// Surface patterns, drawn from the world position so that walls, roads and kerbs look built of
// something without a texture each: many surfaces share one palette material and draw as one
// batch. A palette's vertices bring their pattern in their uv; any other material sets it.
const char* const kMeshVs = R"(
uniform int uPattern;  // the material's pattern, or -1: each vertex's uv brings its own
flat out int vPattern;
flat out vec2 vAlong;  // on up-facing faces, the way the joints' rows run
vec2 patternUv(vec2 uv) {
    vPattern = uPattern;
    vAlong = vec2(0.0, 1.0);
    if (uPattern >= 0) return uv;
    vec2 code = floor(uv);
    float a = code.y * (3.14159265 / 64.0);
    vPattern = int(code.x);
    vAlong = vec2(sin(a), cos(a));
    return uv - code;
}
)"
                            R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec3 uLightDir;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uCamPos;
uniform int uUnlit;
#ifdef SHADOWS
uniform mat4 uShadowMat;
out vec4 vShadow;
#endif
out vec3 vView;
out vec3 vAmbient;
out float vDiffuse;
out vec3 vNormal;
out vec2 vUv;
out float vUp;
out vec2 vLocal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vLocal = aPos.xz;
    vView = w.xyz - uCamPos;
    vUv = patternUv(aUv) * uUvTransform.xy + uUvTransform.zw;
    vec3 n = normalize(uNormalMat * aNormal);
    vNormal = n;
    // How much the face looks at the sky: where snow settles and rain leaves a film.
    vUp = smoothstep(0.45, 0.85, n.y);  // pitched roofs too
    if (uUnlit != 0) {
        vAmbient = vec3(1.0);
        vDiffuse = 0.0;
    } else {
        // A little wrap keeps the sides turned from the sun from going flat.
        vDiffuse = clamp((dot(n, -uLightDir) + 0.15) / 1.15, 0.0, 1.0);
        vAmbient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    }
#ifdef SHADOWS
    // Pushed out along the normal so a surface does not shadow itself.
    vShadow = uShadowMat * vec4(w.xyz + n * 0.06, 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// Arithmetic only, and one path for every pattern: a software rasteriser pays for both sides of
// a branch, so the patterns differ by the numbers in the tables, not by code. Low draws the
// joints and each cell's tint; medium adds blotches, the asphalt's patches and grain; high tilts
// the normal at the joints' edges and lights it per pixel, so bricks and boards stand in relief.
const char* const kMeshFs = R"(
flat in int vPattern;
flat in vec2 vAlong;
#ifdef REFLECTIONS
#define RELIEF
#endif
float patHash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float patNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(patHash(i), patHash(i + vec2(1.0, 0.0)), f.x),
               mix(patHash(i + vec2(0.0, 1.0)), patHash(i + vec2(1.0)), f.x), f.y);
}
// none, brick, render, siding, asphalt, kerb, slabs.
// Cells in metres along and up, each row's shift, the joint's half width (< 0: no joints).
const vec4 kPatCell[7] = vec4[7](vec4(1e4, 1e4, 0.0, -1.0), vec4(0.44, 0.16, 0.5, 0.013), vec4(1e4, 1e4, 0.0, -1.0),
                                 vec4(3.7, 0.22, 0.37, 0.006), vec4(1e4, 1e4, 0.0, -1.0),
                                 vec4(1.0, 1e4, 0.0, 0.007), vec4(1e4, 1e4, 0.0, -1.0));
// Spread of the cells' tints, blotch size in metres and strength, grain strength.
const vec4 kPatLook[7] = vec4[7](vec4(0.0), vec4(0.22, 1.9, 0.08, 0.10), vec4(0.0, 2.2, 0.22, 0.10),
                                 vec4(0.10, 3.0, 0.05, 0.04), vec4(0.0, 3.4, 0.0, 0.28), vec4(0.14, 1.3, 0.07, 0.14),
                                 vec4(0.0, 1.7, 0.12, 0.12));
struct Surface {
    vec3 base;  // linear colour
    vec3 tilt;  // added to the normal: relief, high quality only
};
Surface surfaceDetail(vec3 base, vec3 p, vec3 n) {
    Surface s = Surface(base, vec3(0.0));
    int k = vPattern;
    if (k <= 0 || k > 6) return s;
    bool up = abs(n.y) > 0.7;
    vec3 t = up ? vec3(vAlong.x, 0.0, vAlong.y) : normalize(vec3(-n.z, 0.0, n.x));
    vec3 u = up ? vec3(-vAlong.y, 0.0, vAlong.x) : vec3(0.0, 1.0, 0.0);
    vec2 q = vec2(dot(p, t), dot(p, u));
    vec2 w = fwidth(q) + 1e-4;
    vec4 c = kPatCell[k], l = kPatLook[k];
    float lap = k == 3 ? 1.0 : 0.0, tar = k == 4 ? 1.0 : 0.0;
    vec2 b = q / c.xy;
    float row = floor(b.y);
    b.x += c.z * row;
    vec2 id = floor(b), f = b - id;
    vec2 e = min(f, 1.0 - f) * c.xy;  // metres to the nearest joint
    // Cells only a few pixels across fade to their mean, so a far wall does not shimmer.
    vec2 fine = 1.0 - smoothstep(0.08, 0.3, w / c.xy);
    vec2 j = max(mix(vec2(2.0 * max(c.w, 0.0)) / c.xy, 1.0 - smoothstep(c.w - 0.5 * w, c.w + 0.5 * w, e), fine), 0.0);
    j.y *= 1.0 - lap;  // boards overlap instead
    float joint = max(j.x, j.y);
    float tint = 1.0 + l.x * (patHash(id + vec2(row * 7.31, float(k) * 13.7)) - 0.5) * fine.x * fine.y;
    float nz = 0.5;  // low keeps to the joints and tints: the blotches' noise is the dear part
#ifdef PIXEL_LIGHT
    nz = patNoise(q / l.y) * 0.7 + patNoise(q / l.y * 3.1 + 4.7) * 0.3;
    vec2 g = floor(q * 40.0);
    float grainFade = 1.0 - smoothstep(0.3, 0.9, max(w.x, w.y) * 40.0);
    tint *= 1.0 + l.w * (patHash(g) - 0.5) * grainFade;
#endif
    tint *= 1.0 + l.z * (nz - 0.5) * 2.0;
    // Boards cast a shadow on the one below, under its lip.
    tint *= 1.0 - 0.3 * lap * smoothstep(0.7, 1.0, f.y) * fine.y;
    // Asphalt: darker patches of newer tar with a sealed seam, never over the lane paint.
    float pw = fwidth(nz) + 1e-3;
    float mend = smoothstep(0.72 - pw, 0.72 + pw, nz);
    float bare = 1.0 - smoothstep(0.15, 0.35, dot(base, vec3(0.333)));
    vec3 tarred = base * mix(vec3(1.0), vec3(0.80, 0.81, 0.86), mend);
#ifdef PIXEL_LIGHT
    tarred *= 1.0 - 0.12 * (1.0 - smoothstep(pw, 3.0 * pw, abs(nz - 0.72)));
#endif
    s.base = mix(base, tarred, tar * bare) * tint;
    vec3 mortar = k == 1 ? vec3(0.36, 0.34, 0.31) : s.base * 0.5;
    s.base = mix(s.base, mortar, joint);
#ifdef RELIEF
    // Each cell's edge leans towards its joint; lapped boards lean out at the foot.
    vec2 bevel = (1.0 - smoothstep(c.w, c.w + 0.03, e)) * fine * vec2(1.0, 1.0 - lap);
    vec2 tl = sign(f - 0.5) * bevel * 0.8 - vec2(0.0, 0.3 * lap * fine.y);
    tl += (vec2(patHash(g + 1.3), patHash(g + 7.9)) - 0.5) * (0.5 * l.w * grainFade);
    s.tilt = t * tl.x + u * tl.y;
    s.base *= 1.0 - 0.3 * joint;  // the joint's floor lies in its own shade
#endif
    return s;
}
#ifdef RELIEF
// A patterned surface lights per pixel at high, so its relief catches the sun.
float reliefDiffuse(float d, vec3 n, vec3 lightDir) {
    return vPattern > 0 ? clamp((dot(n, -lightDir) + 0.15) / 1.15, 0.0, 1.0) : d;
}
#endif
)"
                            R"(
#ifdef SHADOWS
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
in vec4 vShadow;
#endif
in vec3 vView;
in vec3 vAmbient;
in float vDiffuse;
in vec3 vNormal;
in vec2 vUv;
in float vUp;
in vec2 vLocal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform sampler2D uTex;
uniform vec3 uFogColor;  // linear
uniform vec3 uSkyTop;    // linear
uniform vec2 uFog;       // start, 1 / (end - start)
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCamPos;
uniform vec4 uSurface;  // roughness, specular, snow cover, water
uniform vec4 uWeather;  // wetness, snow, seconds, night
uniform vec2 uEdge;     // a water surface's half size, to find its banks
uniform float uNearFade;  // 0, or the distance from the eye within which the surface thins out
#ifdef LAMPS
uniform vec4 uLampPos[LAMPS];    // xyz, range
uniform vec3 uLampColor[LAMPS];  // linear, already scaled by the dusk
uniform int uLampCount;
#endif
out vec4 fragColor;

vec3 filmic(vec3 x) {
    x *= 0.85;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

float fogOf(float dist) {
    float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    return f * (2.0 - f) * 0.92;
}

// Thin posts beside the lens are thinned out in a fine dither rather than blended, so they stay
// in the opaque pass, sorted and batched with the rest; the edge smoothing softens the grain.
void nearFade(float dist) {
    float keep = clamp((dist - 0.3 * uNearFade) / (0.7 * uNearFade), 0.0, 1.0);
    float grain = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (grain >= keep * keep) discard;
}

void main() {
    vec4 albedo = uColor * texture(uTex, vUv);  // white when the material has none
    float dist = length(vView);
    if (uNearFade > 0.0) nearFade(dist);
    if (uUnlit != 0) {
        vec3 u = albedo.rgb * albedo.rgb + uEmission;
        fragColor = vec4(sqrt(mix(u, uFogColor, fogOf(dist))), albedo.a);
        return;
    }
    vec3 base = albedo.rgb * albedo.rgb;
    Surface surf = surfaceDetail(base, uCamPos + vView, normalize(vNormal));
    base = surf.base;
    bool water = uSurface.w > 0.5;
    // Snow settles on what faces the sky; rain darkens it and leaves a smooth film.
    float snow = vUp * uWeather.y * uSurface.z;
    base = mix(base, vec3(0.78, 0.80, 0.84), snow);
    float wet = vUp * uWeather.x * (1.0 - snow);
    base *= 1.0 - 0.5 * wet;
    float ice = 0.0;
    if (water) {
        // Cold water goes dark; ice grows in a broken rim from the banks, bluer than snow.
        vec2 q = uCamPos.xz + vView.xz;
        vec2 e = uEdge - abs(vLocal);
        float cell = fract(sin(dot(floor(q * 0.7), vec2(12.9898, 78.233))) * 43758.5453);
        ice = uWeather.y * (1.0 - smoothstep(0.8, 2.6, min(e.x, e.y) - cell * 1.4));
        base = mix(base * mix(vec3(1.0), vec3(0.40, 0.50, 0.62), uWeather.y), vec3(0.42, 0.52, 0.62), ice);
    }
#ifdef PIXEL_LIGHT
    vec3 n = normalize(normalize(vNormal) + surf.tilt);
    vec3 v = -vView / max(dist, 1e-4);
    float rough = mix(uSurface.x, 0.9, snow), gloss = uSurface.y;
    if (water) {
        // Water: two ripple trains scrolling across each other, stilled under the ice.
        vec2 q = uCamPos.xz + vView.xz;
        float t = uWeather.z;
        vec2 w = vec2(cos(dot(q, vec2(0.9, 0.4)) * 1.7 + t * 1.3), sin(dot(q, vec2(-0.3, 1.0)) * 2.3 + t * 1.7));
        w += 0.5 * vec2(sin(dot(q, vec2(1.7, -1.1)) * 3.1 - t * 2.1), cos(dot(q, vec2(0.6, 1.9)) * 2.9 + t));
        n = normalize(vec3(w.x * 0.09 * (1.0 - ice), 1.0, w.y * 0.09 * (1.0 - ice)));
        rough = mix(0.08, 0.3, ice);
        gloss = 1.0;
    }
#endif
    float shadow = 1.0;
#ifdef SHADOWS
    vec3 sc = vShadow.xyz / vShadow.w;
    if (all(lessThan(abs(sc.xy * 2.0 - 1.0), vec2(1.0)))) {
        float s = uShadowTexel;
        shadow = 0.25 * (texture(uShadowMap, sc + vec3(-s, -s, 0.0)) + texture(uShadowMap, sc + vec3(s, -s, 0.0)) +
                         texture(uShadowMap, sc + vec3(-s, s, 0.0)) + texture(uShadowMap, sc + vec3(s, s, 0.0)));
    }
#endif
    float diffuse = vDiffuse;
#ifdef RELIEF
    diffuse = reliefDiffuse(diffuse, n, uLightDir);
#endif
    vec3 light = vAmbient + uLightColor * (diffuse * shadow);
    vec3 c = base * light + uEmission;
#ifdef PIXEL_LIGHT
    rough = mix(rough, 0.1, wet);
    gloss = max(gloss, 0.6 * wet);
    float nv = max(dot(n, v), 0.0);
    float fres = pow(1.0 - nv, 5.0);
    float shine = exp2(11.0 * (1.0 - rough) + 1.0);
    vec3 h = normalize(v - uLightDir);
    float hl = pow(max(dot(n, h), 0.0), shine) * (shine + 8.0) / 25.0;
    c += uLightColor * (gloss * hl * max(dot(n, -uLightDir), 0.0) * shadow);
#ifdef REFLECTIONS
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uFogColor, uSkyTop, clamp(r.y * 2.5, 0.0, 1.0));
    c += sky * (gloss * mix(0.06, 1.0, fres) * (1.0 - rough) * 0.6);
#else
    c += uFogColor * (gloss * fres * (1.0 - rough) * 0.35);
#endif
    if (water) c = mix(c, mix(uFogColor, uSkyTop, 0.4) * 0.7, fres * 0.8 * (1.0 - ice));
#else
    // Without per-pixel light a wet road still catches the sky at a glancing angle.
    float glance = 1.0 - max(dot(normalize(vNormal), -vView / max(dist, 1e-4)), 0.0);
    c += uFogColor * (wet * 0.45 * glance * glance * glance);
    if (water) c = mix(c, mix(uFogColor, uSkyTop, 0.4) * 0.55, 0.35 * (1.0 - ice) * glance * glance);
#endif
#ifdef LAMPS
    for (int i = 0; i < LAMPS; ++i) {
        if (i >= uLampCount) break;
        vec3 toLamp = uLampPos[i].xyz - vView;  // lamps come relative to the camera
        float range = uLampPos[i].w;
        float len = length(toLamp);
        vec3 l = toLamp / max(len, 1e-3);
        float fall = max(1.0 - len / range, 0.0);
        fall *= fall;
        c += base * uLampColor[i] * (fall * max(dot(n, l), 0.0));
        // Bright lights mirrored in a wet road: a tight highlight, stretched by the film.
        float g = pow(max(dot(n, normalize(l + v)), 0.0), mix(24.0, 160.0, wet));
        c += uLampColor[i] * (g * (gloss + wet * 1.5) * min(fall * 4.0, 1.0));
    }
#endif
    c = mix(c, uFogColor, fogOf(dist));
    fragColor = vec4(sqrt(filmic(c)), albedo.a);
}
)";

// The view ray is linear in screen position (forward + x * right + y * up, scaled by the
// field of view), so the vertex shader works it out and the rasteriser interpolates it exactly.
const char* const kSkyVs = R"(
uniform vec3 uRayX;
uniform vec3 uRayY;
uniform vec3 uRayZ;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uRayZ + p.x * uRayX + p.y * uRayY;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. uSunDir points
// away from the sun, hence the minus. The glow adds s to the 16th and to the 8th; the disc fades
// out between about 1.4 and 2 degrees from the sun's centre. The 0.12 added to `up` keeps the
// cloud plane finite at the horizon: the scale is 1.4 / 0.12, about 11.7, there and 1.25 overhead.
// A cover of 0 starts clouds at noise 1.0, which shows none; 0.5 ramps them from 0.5 to 0.85. The
// disc is scaled by 1 - cover, so clouds hide it.
const char* const kSkyFs = R"(
in vec3 vRay;
uniform vec3 uSky;      // linear
uniform vec3 uHorizon;  // linear
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uClouds;  // cover, seconds, brightness
out vec4 fragColor;

vec3 filmic(vec3 x) {
    x *= 0.85;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Arithmetic only: a sine per lookup is dear on a software rasteriser.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), f.x),
               f.y);
}
void main() {
    vec3 d = normalize(vRay);
    float up = d.y;
    vec3 zenith = uSky * vec3(0.62, 0.75, 1.0);
    vec3 c = mix(uHorizon, uSky, smoothstep(0.0, 0.25, up));
    c = mix(c, zenith, smoothstep(0.3, 0.95, up));
    c = mix(c, uHorizon * 0.85, smoothstep(0.0, -0.15, up));
    float s = max(dot(d, -uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s16 = s4 * s4 * s4 * s4;
    vec3 glow = uSunColor * (s16 * 0.35 + s4 * s4 * 0.1);
    if (up > 0.0) {
        // A cloud deck: noise on a plane overhead, drifting with the wind.
        vec2 p = d.xz / (up + 0.12) * 1.4 + vec2(uClouds.y * 0.018, uClouds.y * 0.007);
        float n = noise(p) * 0.55 + noise(p * 2.3 + 5.1) * 0.3;
#if CLOUD_OCTAVES > 2
        n += noise(p * 5.1 + 1.7) * 0.15;
#endif
        float cover = smoothstep(1.0 - uClouds.x, 1.15 - uClouds.x * 0.6, n) * smoothstep(0.0, 0.12, up);
        vec3 cloud = mix(uHorizon, vec3(uClouds.z), 0.7) + uSunColor * s4 * 0.25;
        c = mix(c + glow, cloud, cover * 0.9);
        c += uSunColor * (smoothstep(0.9994, 0.9997, s) * 6.0 * (1.0 - cover));
    } else {
        c += glow;
    }
    fragColor = vec4(sqrt(filmic(c)), 1.0);
}
)";

// Reads only the position, at the same attribute location 0 as kMeshVs, so a mesh's vertex array
// serves both programs. uLightModel must take the position to the light's clip space in one step:
// for a moving mesh that is the light's matrix times its model matrix, and for StaticShadow's
// casters, whose vertices are in world space already, the light's matrix alone.
const char* const kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPos, 1.0); }
)";

// The colour is a filler: the shadow lookup uses the depth that rasterising leaves behind. Nothing
// is discarded and gl_FragDepth is not written, so the depth test can run before this shader. It
// also means that the dither which thins a near post in kMeshFs has no counterpart here, and a
// post drawn into the map casts its whole shadow.
const char* const kDepthFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Falling weather with no vertex data: each drop is six vertices whose place comes from a hash
// of its number, moved by time and wrapped into a box that travels with the camera.
const char* const kWeatherVs = R"(
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamRight;
uniform vec3 uBox;
uniform float uTime;
uniform float uFall;
uniform float uSize;
uniform int uSnow;
uniform int uSplashes;  // every fourth rain drop is a ring on the road instead
out vec2 vLocal;
out float vFade;
out float vRing;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    int drop = gl_VertexID / 6, k = gl_VertexID % 6;
    float f = float(drop);
    const vec2 kCorner[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                    vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec2 corner = kCorner[k];
    vLocal = corner;
    vRing = 0.0;
    if (uSnow == 0 && uSplashes != 0 && drop % 4 == 0) {
        // A ring that widens and fades, then appears somewhere else near the camera.
        float cycle = uTime * 2.2 + hash(f * 0.37);
        float phase = fract(cycle), n = floor(cycle);
        vec2 at = (vec2(hash(f * 1.7 + n * 3.3), hash(f * 2.9 + n * 1.9)) - 0.5) * uBox.xz * 0.6;
        vec3 c = vec3(uCamPos.x + at.x, 0.04, uCamPos.z + at.y);
        float size = 0.06 + 0.22 * phase;
        vRing = 1.0;
        vFade = (1.0 - phase) * smoothstep(1.0, 3.0, length(c - uCamPos));
        gl_Position = uViewProj * vec4(c + vec3(corner.x, 0.0, corner.y) * size, 1.0);
        return;
    }
    vec3 seed = vec3(hash(f * 1.31 + 0.7), hash(f * 2.17 + 3.1), hash(f * 0.93 + 7.7));
    vec3 p = seed * uBox;
    p.y -= uTime * uFall * (0.8 + 0.4 * seed.x);
    if (uSnow != 0) p.xz += vec2(sin(uTime * 0.9 + f), cos(uTime * 0.7 + f * 1.3)) * 0.8;
    vec3 lo = uCamPos - uBox * 0.5;
    p = lo + mod(p - lo, uBox);
    vec3 right = normalize(uCamRight);
    vec3 w;
    if (uSnow != 0) {
        vec3 upv = normalize(cross(right, p - uCamPos));
        w = p + (right * corner.x + upv * corner.y) * uSize;
    } else {
        // A streak: thin across, long along the fall.
        w = p + right * corner.x * uSize + vec3(0.0, corner.y * 0.45, 0.0);
    }
    float dist = length(p - uCamPos);
    // Nothing right at the lens, where one drop would cover half the screen.
    vFade = smoothstep(1.2, 3.0, dist) * (1.0 - smoothstep(uBox.x * 0.35, uBox.x * 0.5, dist));
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// vLocal runs from -1 to 1 across the quad. A flake is solid to radius 0.2 and gone at 1, so the
// quad's corners, at about 1.41, never show. A streak fades to both sides and from 1.0 at its top
// to 0.2 at its foot. The ring test comes after and replaces the streak's alpha: it rises from
// radius 0.55, peaks at 0.9 at 0.8 and ends at 1. All six vertices of a drop carry the same vRing,
// so the 0.5 only separates 0 from 1. The colour is not multiplied by alpha; blending has to do
// that.
const char* const kWeatherFs = R"(
in vec2 vLocal;
in float vFade;
in float vRing;
uniform vec4 uTint;
uniform int uSnow;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = uSnow != 0 ? 1.0 - smoothstep(0.2, 1.0, r) : (1.0 - abs(vLocal.x)) * (0.6 + 0.4 * vLocal.y);
    if (vRing > 0.5) a = smoothstep(0.55, 0.8, r) * (1.0 - smoothstep(0.8, 1.0, r)) * 0.9;
    a *= vFade * uTint.a;
    if (a <= 0.01) discard;
    fragColor = vec4(uTint.rgb, a);
}
)";

}  // namespace engine::gl::shaders

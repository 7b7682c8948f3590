#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlUi.h"
#include "engine/render/gl/ScaledTarget.h"
#include "engine/render/gl/StaticShadow.h"
#include "engine/render/gl/WorldShaders.h"
#include "engine/ui/UI.h"

namespace engine::gl {

namespace {

// A soft disc on the ground: darkest in the middle, fading out to nothing at the rim.
const char* kBlobVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
out vec3 vWorld;
void main() {
    vLocal = aLocal;
    vStrength = aStrength;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// uFog holds the fog's start and one over its length. With fog from 100 to 300, a blob 200 away
// has f = 0.5 and is half as dark. Blobs fade out rather than take the fog's colour, and pixels
// too faint to see are dropped before blending.
const char* kBlobFs = R"(
in vec2 vLocal;
in float vStrength;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = 1.0 - smoothstep(0.25, 1.0, r);
    float dist = length(vWorld - uCamPos);
    float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    a *= vStrength * (1.0 - f);
    if (a <= 0.003) discard;
    fragColor = vec4(0.02, 0.03, 0.06, a);
}
)";

// Six planes facing inwards, taken from a view-projection matrix. It serves the camera's view and
// the sun's orthographic box alike.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so after transposing t[i] is row i. A point is inside when -w <= x
        // <= w, and likewise for y and z, which gives row 3 plus or minus each other row.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool visible(glm::vec3 mn, glm::vec3 mx) const {
        glm::vec3 c = (mn + mx) * 0.5f, e = (mx - mn) * 0.5f;
        for (const auto& p : planes) {
            glm::vec3 n(p);
            // dot(abs(n), e) is how far the box reaches along the plane's normal, so this rejects
            // a box only when it lies wholly behind one plane. A box just outside a corner of the
            // view may still pass, which costs a draw but hides nothing.
            if (glm::dot(n, c) + p.w < -glm::dot(glm::abs(n), e)) return false;
        }
        return true;
    }
};

// Moves the centre through the matrix and adds up the absolute axes for the half size, instead of
// transforming eight corners. Half sizes of 1, 1, 1 turned 45 degrees about y become about 1.41,
// 1, 1.41. It trusts the mesh's stored bounds, so stale bounds mean wrong culling.
void worldBounds(const Mesh& mesh, const glm::mat4& m, glm::vec3& mn, glm::vec3& mx) {
    glm::vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f, e = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    glm::vec3 wc(m * glm::vec4(c, 1.0f));
    glm::mat3 a = glm::mat3(m);
    glm::vec3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    mn = wc - we;
    mx = wc + we;
}

struct MeshUniforms {
    GLint model, normalMat, viewProj, uvTransform, color, emission, unlit, lightDir, lightColor, skyLight, groundLight,
        fogColor, skyTop, fog, camPos, surface, weather, shadowMat, shadowTexel, lampPos, lampColor, lampCount, edge,
        nearFade;
    GLint pattern;
};

// A program keeps its uniforms between draws and frames: a value equal to the one last sent to
// a location is not sent again. Each call is dear on a software renderer and dearer still
// through a browser's command path; most draws repeat most of the last draw's values.
class UniformCache {
public:
    void reset() {
        for (Slot& s : slots_) s.valid = false;
    }
    void mat4(GLint loc, const glm::mat4& m) {
        if (!same(loc, glm::value_ptr(m), 16)) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    }
    void mat3(GLint loc, const glm::mat3& m) {
        if (!same(loc, glm::value_ptr(m), 9)) glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    }
    void vec4(GLint loc, glm::vec4 v) {
        if (!same(loc, glm::value_ptr(v), 4)) glUniform4fv(loc, 1, glm::value_ptr(v));
    }
    void vec3(GLint loc, glm::vec3 v) {
        if (!same(loc, glm::value_ptr(v), 3)) glUniform3fv(loc, 1, glm::value_ptr(v));
    }
    void vec2(GLint loc, glm::vec2 v) {
        if (!same(loc, glm::value_ptr(v), 2)) glUniform2fv(loc, 1, glm::value_ptr(v));
    }
    void float1(GLint loc, float v) {
        if (!same(loc, &v, 1)) glUniform1f(loc, v);
    }
    void int1(GLint loc, int v) {
        float bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (!same(loc, &bits, 1)) glUniform1i(loc, v);
    }
    // True when `n` floats at `v` are what `loc` last got (bit for bit); else remembers them.
    // Unused locations (-1) count as the same: GL would ignore them.
    bool same(GLint loc, const float* v, int n) {
        if (loc < 0) return true;
        if (loc >= kSlots) return false;
        Slot& s = slots_[std::size_t(loc)];
        const std::size_t bytes = std::size_t(n) * sizeof(float);
        if (s.valid && s.size == n && std::memcmp(s.v, v, bytes) == 0) return true;
        std::memcpy(s.v, v, bytes);
        s.size = n;
        s.valid = true;
        return false;
    }

private:
    static constexpr int kSlots = 64;
    struct Slot {
        bool valid = false;
        int size = 0;
        float v[16];
    };
    std::array<Slot, kSlots> slots_{};
};

glm::vec3 linear(glm::vec3 c) { return c * c; }

// Glass, markers, weather and water neither cast nor need a sun shadow of their own.
bool castsSunShadow(const Material& m) { return !m.unlit && !m.water && m.color.a >= 0.999f; }

// Defines in front of a source pick the quality's variant of one shader text.
std::string variant(const RenderFeatures& f, const char* src) {
    std::string d;
    if (f.pixelLighting) d += "#define PIXEL_LIGHT\n";
    if (f.shadows) d += "#define SHADOWS\n";
    if (f.reflections) d += "#define REFLECTIONS\n";
    if (f.lamps > 0) d += "#define LAMPS " + std::to_string(f.lamps) + "\n";
    d += "#define CLOUD_OCTAVES " + std::to_string(f.cloudOctaves) + "\n";
    return d + src;
}

// One merged piece of static geometry, already in world space. Holding the material keeps its
// address from being reused while the batch exists, which matters because gather() detects changes
// by address. The box starts inside out so that the first min and max take the first mesh's
// bounds.
struct Batch {
    std::shared_ptr<Material> material;
    GpuMesh gpu;
    glm::vec3 mn{1e30f}, mx{-1e30f};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct DrawItem {
    const Material* material;
    GpuMesh* mesh;
    glm::mat4 model;
    float depth;           // distance along the view, for sorting
    glm::vec2 edge{0.0f};  // water only: the mesh's half size across, where its banks are
};

}  // namespace

struct GlRenderer::Impl {
    Program meshProg, skyProg, blobProg, depthProg, weatherProg;
    MeshUniforms u{};
    UniformCache meshUniforms;  // what meshProg's uniforms hold
    GLuint boundTexture = 0;    // on unit 0, within one world pass
    GLint skyRayX = -1, skyRayY = -1, skyRayZ = -1, skySky = -1, skyHorizon = -1, skySun = -1, skySunColor = -1,
          skyClouds = -1;
    GLint blobViewProj = -1, blobCam = -1, blobFog = -1;
    GLint depthLightModel = -1;
    GLint wViewProj = -1, wCam = -1, wRight = -1, wBox = -1, wTime = -1, wFall = -1, wSize = -1, wSnow = -1, wTint = -1,
          wSplashes = -1;
    RenderFeatures feats;
    bool programsFor = false;  // the programs match `feats`
    DepthMap shadow;
    StaticShadow staticShadow;
    std::uint64_t batchBuilds = 0, bakedBuilds = 0;  // the batches the static shadow was drawn from
    ShadowGrid sunGrid;
    TexelRect shadowWindow;
    glm::mat4 shadowVp{1.0f};  // what the map was last drawn with
    std::uint64_t shadowFrame = 0;
    const Scene* shadowScene = nullptr;
    float night = 0.0f;
    std::vector<DrawItem> casterItems;
    GLuint emptyVao = 0, blobVao = 0, blobVbo = 0;
    GpuCache cache;
    std::unique_ptr<UiPass> ui;
    // What the window shows besides the UI's quads, for telling an unchanged frame.
    struct Shown {
        const Scene* scene = nullptr;
        glm::ivec2 size{0};
        glm::vec3 clear{0.0f};
        bool operator==(const Shown&) const = default;
    };
    Shown shown;
    bool shownWorld = true;
    glm::mat4 shownView{0.0f};  // the camera of the last world drawn
    bool shownStill = false;
    bool keptWorld = false;  // the off-screen target holds the last frame's still world
    float keptScale = 1.0f;
    std::unique_ptr<ScaledTarget> scaled;  // made with the first frame, before the scale can drop
    // The scene and program set the scaled path was last warmed with.
    const Scene* warmScene = nullptr;
    std::uint64_t programBuilds = 0, warmBuilds = 0;
    std::uint64_t frame = 0;
    bool windowSamples = false;  // the window is multisampled: its edges are smooth already

    // Static geometry merged per material and per ground cell, rebuilt when the set changes.
    std::vector<std::unique_ptr<Batch>> batches;
    // Hash of the static renderers that the current batches were built from; see gather().
    std::uint64_t batchSignature = 0;
    const Scene* batchScene = nullptr;

    // What the gather walks each frame: live dynamic renderers and static ones with a blob, in
    // scene order. Kept while no renderer's fields, no component and no liveness changed, so the
    // thousands of static renderers of a town are not visited in a frame where nothing changed.
    struct Visits {
        const Scene* scene = nullptr;
        std::uint64_t components = ~0ull, live = 0, renderers = 0, lastObject = 0;
        std::vector<MeshRenderer*> list;
        bool sameKey(const Visits& o) const {
            return scene == o.scene && components == o.components && live == o.live && renderers == o.renderers &&
                   lastObject == o.lastObject;
        }
    };
    Visits visits;

    std::vector<DrawItem> opaque, transparent;
    std::vector<float> blobVerts;

    void rebuildBatches(const std::vector<MeshRenderer*>& statics);
    void refreshVisits(Scene& scene);
    glm::vec3 glowOf(const Material& m) const;
    bool glows(const Material& m) const { return glm::any(glm::greaterThan(glowOf(m), glm::vec3(0.0f))); }
    void blobFor(const MeshRenderer& r, const glm::mat4& m, glm::vec3 lightDir, const Frustum& frustum);
    void setMaterial(const Material& m);
    void drawItem(const DrawItem& d, RenderStats& stats);
    void buildPrograms();
    void gather(Scene& scene, const Frustum& frustum, const Frustum* sunBox, bool blobs, glm::vec3 eye, glm::vec3 fwd,
                glm::vec3 lightDir, RenderStats& stats);
    void drawShadowMap(RenderStats& stats);
    void setLamps(Scene& scene, glm::vec3 eye);
    void drawWeather(const Environment& env, const glm::mat4& vp, glm::vec3 eye, glm::vec3 right, double seconds,
                     RenderStats& stats);
};

void GlRenderer::Impl::buildPrograms() {
    meshProg = Program("mesh", variant(feats, shaders::kMeshVs).c_str(), variant(feats, shaders::kMeshFs).c_str(),
                       {{"uTex", 0}, {"uShadowMap", 1}});
    skyProg = Program("sky", shaders::kSkyVs, variant(feats, shaders::kSkyFs).c_str());
    const Program& m = meshProg;
    u = {m.uniform("uModel"),      m.uniform("uNormalMat"), m.uniform("uViewProj"),    m.uniform("uUvTransform"),
         m.uniform("uColor"),      m.uniform("uEmission"),  m.uniform("uUnlit"),       m.uniform("uLightDir"),
         m.uniform("uLightColor"), m.uniform("uSkyLight"),  m.uniform("uGroundLight"), m.uniform("uFogColor"),
         m.uniform("uSkyTop"),     m.uniform("uFog"),       m.uniform("uCamPos"),      m.uniform("uSurface"),
         m.uniform("uWeather"),    m.uniform("uShadowMat"), m.uniform("uShadowTexel"), m.uniform("uLampPos"),
         m.uniform("uLampColor"),  m.uniform("uLampCount"), m.uniform("uEdge"),        m.uniform("uNearFade"),
         m.uniform("uPattern")};
    skyRayX = skyProg.uniform("uRayX");
    skyRayY = skyProg.uniform("uRayY");
    skyRayZ = skyProg.uniform("uRayZ");
    skySky = skyProg.uniform("uSky");
    skyHorizon = skyProg.uniform("uHorizon");
    skySun = skyProg.uniform("uSunDir");
    skySunColor = skyProg.uniform("uSunColor");
    skyClouds = skyProg.uniform("uClouds");
    if (feats.shadows && shadow.size != feats.shadowMapSize) shadow.make(feats.shadowMapSize, true);
    if (!feats.shadows) shadow.release();
    staticShadow.release();
    shadowScene = nullptr;  // a new map starts empty: draw it on the next frame
    meshUniforms.reset();   // a new program starts with every uniform at zero
    programsFor = true;
    ++programBuilds;
}

void GlRenderer::Impl::drawShadowMap(RenderStats& stats) {
    if (bakedBuilds != batchBuilds) {
        staticShadow.invalidate();
        bakedBuilds = batchBuilds;
    }
    std::vector<StaticShadow::Caster> statics;
    for (const auto& b : batches)
        if (castsSunShadow(*b->material)) statics.push_back({&b->gpu, b->mn, b->mx});
    GLint target = 0;  // the window or the scaled 3D target
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    bool baked = staticShadow.update(sunGrid, shadowWindow, statics, depthProg.id(), depthLightModel, stats.drawCalls);
    shadowVp = sunGrid.matrix(shadowWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glViewport(0, 0, shadow.size, shadow.size);
    glDepthMask(GL_TRUE);
    if (baked) staticShadow.copyInto(shadow, shadowWindow);
    else glClear(GL_DEPTH_BUFFER_BIT);
    // Only what moves is drawn over the scenery's shadow.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depthProg.use();
    for (const DrawItem& d : casterItems) {
        glm::mat4 lm = shadowVp * d.model;
        glUniformMatrix4fv(depthLightModel, 1, GL_FALSE, glm::value_ptr(lm));
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
}

void GlRenderer::Impl::setLamps(Scene& scene, glm::vec3 eye) {
    std::vector<PointLight*> lamps;
    scene.findAll(lamps);
    std::vector<std::pair<float, glm::vec4>> near;
    std::vector<glm::vec3> colours;
    for (PointLight* l : lamps) {
        float k = l->intensity * (l->nightOnly ? night : 1.0f);
        if (!l->enabled || k <= 0.01f) continue;
        glm::vec3 p = l->gameObject().transform.position() - eye;
        near.push_back({glm::dot(p, p), glm::vec4(p, l->range)});
        colours.push_back(linear(l->color) * k);
    }
    std::vector<std::size_t> order(near.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::size_t n = std::min<std::size_t>(order.size(), std::size_t(feats.lamps));
    std::partial_sort(order.begin(), order.begin() + long(n), order.end(),
                      [&](std::size_t a, std::size_t b) { return near[a].first < near[b].first; });
    std::vector<glm::vec4> pos(n);
    std::vector<glm::vec3> col(n);
    for (std::size_t i = 0; i < n; ++i) {
        pos[i] = near[order[i]].second;
        col[i] = colours[order[i]];
    }
    meshUniforms.int1(u.lampCount, int(n));
    if (n > 0) {
        glUniform4fv(u.lampPos, GLsizei(n), glm::value_ptr(pos[0]));
        glUniform3fv(u.lampColor, GLsizei(n), glm::value_ptr(col[0]));
    }
}

// Draws either snow or rain, whichever is stronger, with rain winning a tie. Blending on and depth
// writes off are expected from the caller. At medium quality, rain of 0.5 gives 1400 * 0.5 = 700
// drops, drawn as 4200 vertices.
void GlRenderer::Impl::drawWeather(const Environment& env, const glm::mat4& vp, glm::vec3 eye, glm::vec3 right,
                                   double seconds, RenderStats& stats) {
    bool snow = env.snowfall > env.rain;
    float amount = std::max(env.rain, env.snowfall);
    int count = int(float(snow ? feats.snowFlakes : feats.rainDrops) * amount);
    if (count <= 0 || !weatherProg) return;
    weatherProg.use();
    glUniformMatrix4fv(wViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(wCam, 1, glm::value_ptr(eye));
    glUniform3fv(wRight, 1, glm::value_ptr(right));
    glm::vec3 box = snow ? glm::vec3(36.0f, 16.0f, 36.0f) : glm::vec3(30.0f, 14.0f, 30.0f);
    glUniform3fv(wBox, 1, glm::value_ptr(box));
    // Wrapped while still a double, because a float loses fine steps as it grows: near 100000
    // seconds it moves in steps of about 0.008, below 3600 in steps under 0.0003.
    glUniform1f(wTime, float(std::fmod(seconds, 3600.0)));
    glUniform1f(wFall, snow ? 1.6f : 17.0f);
    glUniform1f(wSize, snow ? 0.05f : 0.012f);
    glUniform1i(wSnow, snow ? 1 : 0);
    glUniform1i(wSplashes, feats.splashes ? 1 : 0);
    float light = 1.0f - 0.5f * env.night;
    glm::vec4 tint =
        snow ? glm::vec4(glm::vec3(0.95f * light), 0.9f) : glm::vec4(glm::vec3(0.78f, 0.82f, 0.9f) * light, 0.45f);
    glUniform4fv(wTint, 1, glm::value_ptr(tint));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    // Six vertices, two triangles, per particle. No attributes are read, but a core profile
    // context still needs a vertex array bound, hence emptyVao.
    glDrawArrays(GL_TRIANGLES, 0, count * 6);
    ++stats.drawCalls;
}

void GlRenderer::Impl::rebuildBatches(const std::vector<MeshRenderer*>& statics) {
    for (auto& b : batches) destroyMesh(b->gpu);
    batches.clear();
    constexpr float kCell = 64.0f;
    std::map<std::tuple<const Material*, int, int>, Batch*> byKey;
    for (MeshRenderer* r : statics) {
        const Mesh& mesh = *r->mesh;
        glm::mat4 m = r->gameObject().transform.worldMatrix();
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
        glm::vec3 mn, mx;
        worldBounds(mesh, m, mn, mx);
        glm::vec3 c = (mn + mx) * 0.5f;
        auto key = std::make_tuple(r->material.get(), int(std::floor(c.x / kCell)), int(std::floor(c.z / kCell)));
        Batch*& b = byKey[key];
        if (!b || b->vertices.size() + mesh.vertices.size() > 60000) {
            batches.push_back(std::make_unique<Batch>());
            b = batches.back().get();
            b->material = r->material;
        }
        auto base = static_cast<std::uint32_t>(b->vertices.size());
        for (const Vertex& v : mesh.vertices)
            b->vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(nm * v.normal), v.uv});
        for (std::uint32_t i : mesh.indices) b->indices.push_back(base + i);
        b->mn = glm::min(b->mn, mn);
        b->mx = glm::max(b->mx, mx);
    }
    ++batchBuilds;
    for (auto& b : batches) {
        uploadMesh(b->gpu, b->vertices, b->indices);
        b->vertices = {};
        b->indices = {};
    }
}

glm::vec3 GlRenderer::Impl::glowOf(const Material& m) const { return m.emission + m.nightEmission * night; }

void GlRenderer::Impl::setMaterial(const Material& m) {
    UniformCache& c = meshUniforms;
    c.vec4(u.color, m.color);
    c.vec3(u.emission, linear(glowOf(m)));
    c.vec4(u.surface, {m.roughness, m.specular, m.settledSnow(), m.water ? 1.0f : 0.0f});
    c.vec4(u.uvTransform, {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y});
    c.int1(u.unlit, m.unlit ? 1 : 0);
    c.int1(u.pattern, m.vertexPatterns ? -1 : int(m.pattern));
    c.float1(u.nearFade, m.nearFade);
    GLuint tex = m.mainTexture ? cache.texture(*m.mainTexture, frame) : 0;
    if (!tex) tex = cache.white();
    if (tex != boundTexture) glBindTexture(GL_TEXTURE_2D, tex);
    boundTexture = tex;
}

void GlRenderer::Impl::drawItem(const DrawItem& d, RenderStats& stats) {
    // Every static batch has the identity here: its normal matrix is worked out once.
    if (!meshUniforms.same(u.model, glm::value_ptr(d.model), 16)) {
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        meshUniforms.mat3(u.normalMat, glm::inverseTranspose(glm::mat3(d.model)));
    }
    if (d.material->water) meshUniforms.vec2(u.edge, d.edge);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
}

GlRenderer::GlRenderer(std::function<glm::ivec2()> drawable, std::unique_ptr<GlyphSource> glyphs)
    : impl_(std::make_unique<Impl>()), drawable_(std::move(drawable)) {
    Impl& I = *impl_;
    // Every program is handed to the compiler before the first question about one waits for it.
    I.blobProg = Program("shadow", kBlobVs, kBlobFs);
    I.depthProg = Program("depth", shaders::kDepthVs, shaders::kDepthFs);
    I.weatherProg = Program("weather", shaders::kWeatherVs, shaders::kWeatherFs);
    I.buildPrograms();
    I.depthLightModel = I.depthProg.uniform("uLightModel");
    const Program& w = I.weatherProg;
    I.wViewProj = w.uniform("uViewProj");
    I.wCam = w.uniform("uCamPos");
    I.wRight = w.uniform("uCamRight");
    I.wBox = w.uniform("uBox");
    I.wTime = w.uniform("uTime");
    I.wFall = w.uniform("uFall");
    I.wSize = w.uniform("uSize");
    I.wSnow = w.uniform("uSnow");
    I.wTint = w.uniform("uTint");
    I.wSplashes = w.uniform("uSplashes");
    I.blobViewProj = I.blobProg.uniform("uViewProj");
    I.blobCam = I.blobProg.uniform("uCamPos");
    I.blobFog = I.blobProg.uniform("uFog");
    glGenVertexArrays(1, &I.emptyVao);
    glGenVertexArrays(1, &I.blobVao);
    glGenBuffers(1, &I.blobVbo);
    glBindVertexArray(I.blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.blobVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    I.ui = std::make_unique<UiPass>(std::move(glyphs));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    I.windowSamples = samples > 1;
}

// The context must still be current here. Clearing the cache now leaves its own destructor nothing
// to delete; the programs free themselves when impl_ goes.
GlRenderer::~GlRenderer() {
    Impl& I = *impl_;
    for (auto& b : I.batches) destroyMesh(b->gpu);
    I.ui.reset();
    I.scaled.reset();
    I.shadow.release();
    I.cache.clear();
    glDeleteBuffers(1, &I.blobVbo);
    glDeleteVertexArrays(1, &I.blobVao);
    glDeleteVertexArrays(1, &I.emptyVao);
}

void GlRenderer::Impl::blobFor(const MeshRenderer& r, const glm::mat4& m, glm::vec3 lightDir, const Frustum& frustum) {
    // The disc sits at the lowest point of the object and everything under it (wheels, feet:
    // where it meets the ground), stretched to its footprint and nudged away from the sun.
    const Mesh& mesh = *r.mesh;
    glm::vec3 mn, mx;
    worldBounds(mesh, m, mn, mx);
    std::vector<MeshRenderer*> parts;
    r.gameObject().getComponentsInChildren(parts);
    // Child parts only lower the disc to their lowest point. They don't widen it, so the footprint
    // stays that of this mesh.
    for (MeshRenderer* p : parts)
        if (p != &r && p->mesh && p->isLive()) {
            glm::vec3 pmn, pmx;
            worldBounds(*p->mesh, p->gameObject().transform.worldMatrix(), pmn, pmx);
            mn.y = std::min(mn.y, pmn.y);
        }
    glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    half.x *= glm::length(glm::vec3(m[0]));
    half.z *= glm::length(glm::vec3(m[2]));
    // The longer half side becomes blobRadius and the other keeps its proportion: 1 by 4 with a
    // radius of 2 gives 0.5 by 2. The small floor avoids dividing by zero for a mesh with no
    // footprint.
    float big = std::max({half.x, half.z, 1e-3f});
    glm::vec2 axes = glm::vec2(half.x, half.z) / big * r.blobRadius;
    glm::vec3 centre((mn.x + mx.x) * 0.5f, mn.y + 0.03f, (mn.z + mx.z) * 0.5f);
    float tall = mx.y - mn.y;
    // Moves the disc a quarter of the way to where the top's shadow would fall. For light (0.6,
    // -0.8, 0) and a height of 2 that is 0.6 / 0.8 * 2 * 0.25 = 0.375. Under a low sun the
    // quotient would grow without limit, so the disc stays put.
    if (lightDir.y < -0.2f) centre += glm::vec3(lightDir.x, 0, lightDir.z) / -lightDir.y * tall * 0.25f;
    glm::vec3 ax(m[0]);
    ax.y = 0;
    // An object whose X axis points straight up has no heading on the ground, and normalising a
    // zero vector would give NaN, so world X is used.
    ax = glm::length(ax) > 1e-4f ? glm::normalize(ax) : glm::vec3(1, 0, 0);
    glm::vec3 az(-ax.z, 0, ax.x);
    // Grown a little so the soft edge reaches past the body.
    glm::vec3 ex = ax * axes.x * 1.25f, ez = az * axes.y * 1.15f;
    glm::vec3 reach = glm::abs(ex) + glm::abs(ez);
    if (!frustum.visible(centre - reach, centre + reach)) return;
    const glm::vec3 corners[4] = {centre - ex - ez, centre + ex - ez, centre + ex + ez, centre - ex + ez};
    const glm::vec2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Two triangles per blob. The local coordinates run from -1 to 1, so the disc's rim touches
    // the square's sides and its corners stay clear.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const glm::vec3& p = corners[i];
        blobVerts.insert(blobVerts.end(), {p.x, p.y, p.z, local[i].x, local[i].y, 0.55f});
    }
}

void GlRenderer::render(Scene& scene, UISystem& ui) {
    Impl& I = *impl_;
    ++I.frame;
    reused_ = false;
    glm::ivec2 size = drawable_();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    const Environment& rs = scene.environment();

    Camera* cam = activeCamera(scene);
    lastCamera_ = cam;
    // Behind an opaque full-window panel (a loading screen, a menu's backdrop) the world and
    // the UI under it would only be painted over; the panel itself is a clear to its colour.
    const UiPass::Cover cover = I.ui->cover(ui, size);
    const bool covered = cover.index >= 0;
    const bool world = cam && I.meshProg && !covered;
    // Edges are smoothed and drops laid on the lens as the 3D pass is stretched over the window:
    // at full scale too, unless a multisampled window smooths a dry view by itself.
    ScaledTarget::Post post{I.feats.antialias, rs.rain, float(std::fmod(scene.engine().time().time, 600.0))};
    const bool postPass = post.rain > 0.0f || (post.smooth && !I.windowSamples);
    // Shades over the window are laid on the world as it is stretched, when it is.
    const bool throughTarget =
        world && I.scaled && I.scaled->ready() && (renderScale_ < 0.999f || postPass || rs.still);
    const bool sameUi = I.ui->prepare(ui, size, I.cache, I.frame, cover.index, throughTarget);
    post.tint = I.ui->worldTint();
    const glm::vec3 clear = covered ? cover.color : rs.skyColor;
    // Without the world (it moves with time: clouds, water) the picture is the UI's quads on
    // the clear colour; when none of that changed, the window already shows this frame.
    const Impl::Shown shown{&scene, size, clear};
    const bool invalid = std::exchange(invalid_, false);
    // A world the scene calls still, seen from where the last frame saw it, is that frame again.
    const glm::mat4 eye = world ? cam->gameObject().transform.worldMatrix() : glm::mat4(0.0f);
    const bool stillWorld = world && rs.still && I.shownStill && eye == I.shownView;
    if (reuseFrames_ && !invalid && (stillWorld || !world) && world == I.shownWorld && sameUi && shown == I.shown) {
        reused_ = true;
        return;
    }
    // Still, with only the UI changed: the world of the last frame, kept in the off-screen
    // target, is presented again under the new UI.
    const bool keepWorld = reuseFrames_ && !invalid && stillWorld && I.shownWorld && shown == I.shown && I.keptWorld &&
                           I.keptScale == renderScale_;
    I.shown = shown;
    I.shownWorld = world;
    I.shownView = eye;
    I.shownStill = world && rs.still;
    stats_ = {};

    glDepthMask(GL_TRUE);
    glClearDepth(1.0);

    bool scaled = false;
    if (cam && I.meshProg) {
        if (!I.scaled) I.scaled = std::make_unique<ScaledTarget>();
        // A software renderer compiles each program again for another target, in the middle of
        // the frame that first uses it: a scene's or a quality's first frame draws off screen
        // once, so the governor's first step down later costs no more than any other frame.
        if (I.scaled->ready() && (I.warmScene != &scene || I.warmBuilds != I.programBuilds)) {
            I.warmScene = &scene;
            I.warmBuilds = I.programBuilds;
            glm::ivec2 warm = I.scaled->begin(size, 0.5f);
            glClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawWorld(scene, *cam, warm);
            I.scaled->present(size, post);
            stats_ = {};
        }
        // A still world goes through the target even at full scale, so it can be kept.
        scaled = world && (renderScale_ < 0.999f || postPass || rs.still) && I.scaled->ready();
    }
    I.keptWorld = false;
    if (keepWorld && scaled) {
        I.scaled->present(size, post);
        I.keptWorld = true;
    } else {
        // The scaled 3D pass covers the whole window and the UI draws without depth: then the
        // window needs no clear of its own.
        glm::ivec2 view = size;
        if (scaled) view = I.scaled->begin(size, renderScale_);
        glViewport(0, 0, view.x, view.y);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (world) {
            drawWorld(scene, *cam, view);
            if (scaled) I.scaled->present(size, post);
            I.keptWorld = scaled && rs.still;
            I.keptScale = renderScale_;
        }
    }
    stats_.uiQuads = I.ui->submit(size, I.cache, stats_.drawCalls);
    stats_.textLayouts = I.ui->layoutsMade();
    if (I.frame % 300 == 0) I.cache.evict(I.frame, 600);
    rendered_ = true;
}

namespace {
struct Sun {
    glm::vec3 dir, color;
};
// The first directional light found replaces the environment's sun, unless the environment insists
// on its own or that light is disabled. The environment's intensity still scales it: a light of 1
// under 0.5 shines at half.
Sun sunOf(Scene& scene, const Environment& env) {
    Sun sun{glm::normalize(env.sunDirection), env.sunColor * env.sunIntensity};
    if (env.sunFromEnvironment) return sun;
    if (auto* l = scene.findFirst<DirectionalLight>(); l && l->enabled) {
        sun.dir = glm::normalize(l->gameObject().transform.forward());
        sun.color = l->color * l->intensity * env.sunIntensity;
    }
    return sun;
}
}  // namespace

// Compares only the features that shaped the shader text or the shadow map. Particle counts,
// splashes, shadow radius and draw distance are read afresh while drawing, so a change in those
// needs only the copy and no recompiling.
void GlRenderer::setQuality(Quality resolved) {
    RenderFeatures f = featuresFor(resolved);
    Impl& I = *impl_;
    if (I.programsFor && f.shadows == I.feats.shadows && f.shadowMapSize == I.feats.shadowMapSize &&
        f.pixelLighting == I.feats.pixelLighting && f.reflections == I.feats.reflections && f.lamps == I.feats.lamps &&
        f.cloudOctaves == I.feats.cloudOctaves) {
        I.feats = f;
        return;
    }
    I.feats = f;
    I.buildPrograms();
}

const RenderFeatures& GlRenderer::features() const { return impl_->feats; }

void GlRenderer::Impl::refreshVisits(Scene& scene) {
    const std::vector<MeshRenderer*>& all = scene.all<MeshRenderer>();
    const Visits key{&scene,
                     scene.componentGeneration(),
                     GameObject::liveGeneration(),
                     MeshRenderer::changes(),
                     all.empty() ? 0 : all.back()->gameObject().sequence(),
                     {}};
    if (visits.sameKey(key)) return;
    std::vector<MeshRenderer*> list = std::move(visits.list);
    list.clear();
    visits = key;
    std::vector<MeshRenderer*> renderers, statics;
    scene.findAll(renderers);
    std::uint64_t sig = 1469598103934665603ull;
    auto mix = [&sig](std::uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    for (MeshRenderer* r : renderers) {
        if (!r->enabled || !r->mesh || !r->material) continue;
        if (r->isStatic) {
            statics.push_back(r);
            // Object sequence numbers are never reused, unlike addresses after a scene load.
            mix(r->gameObject().sequence());
            mix(reinterpret_cast<std::uintptr_t>(r));
            mix(r->mesh->id);
            mix(r->mesh->version);
            mix(reinterpret_cast<std::uintptr_t>(r->material.get()));
            if (!r->blobShadow) continue;
        }
        list.push_back(r);
    }
    visits.list = std::move(list);
    if (sig != batchSignature || &scene != batchScene) {
        rebuildBatches(statics);
        batchSignature = sig;
        batchScene = &scene;
    }
}

void GlRenderer::Impl::gather(Scene& scene, const Frustum& frustum, const Frustum* sunBox, bool blobs, glm::vec3 eye,
                              glm::vec3 fwd, glm::vec3 lightDir, RenderStats& stats_) {
    Impl& I = *this;
    I.refreshVisits(scene);
    stats_.renderersVisited = int(I.visits.list.size());
    I.opaque.clear();
    I.transparent.clear();
    I.casterItems.clear();
    I.blobVerts.clear();
    // Sorted by their far side: near things first for early depth rejection, and huge ground
    // planes last, where most of their pixels are already covered.
    auto sortKey = [&](glm::vec3 mn, glm::vec3 mx) {
        return glm::dot((mn + mx) * 0.5f - eye, fwd) + glm::length(mx - mn) * 0.5f;
    };
    // Gathering only reads poses: the many renderers under one street check its chain once.
    Transform::ReadPass pass;
    for (MeshRenderer* r : I.visits.list) {
        const Mesh& mesh = *r->mesh;
        if (r->isStatic) {
            // Drawn from its batch, made from its pose when the set last changed: only its blob.
            if (blobs) I.blobFor(*r, r->gameObject().transform.worldMatrix(), lightDir, frustum);
            continue;
        }
        glm::mat4 m = r->gameObject().transform.worldMatrix();
        if (r->blobShadow && blobs) I.blobFor(*r, m, lightDir, frustum);
        glm::vec3 mn, mx;
        worldBounds(mesh, m, mn, mx);
        bool seen = frustum.visible(mn, mx);
        bool caster = sunBox && castsSunShadow(*r->material) && sunBox->visible(mn, mx);
        if (!seen && !caster) {
            ++stats_.meshesCulled;
            continue;
        }
        GpuMesh* g = I.cache.mesh(mesh, I.frame);
        if (!g) continue;
        DrawItem item{r->material.get(), g, m, sortKey(mn, mx)};
        if (r->material->water)
            item.edge = glm::vec2(mesh.boundsMax.x - mesh.boundsMin.x, mesh.boundsMax.z - mesh.boundsMin.z) * 0.5f;
        if (caster) I.casterItems.push_back(item);
        if (seen) (r->material->color.a < 0.999f ? I.transparent : I.opaque).push_back(item);
    }
    const glm::mat4 identity(1.0f);
    for (auto& b : I.batches) {
        DrawItem item{b->material.get(), &b->gpu, identity, sortKey(b->mn, b->mx)};
        if (!frustum.visible(b->mn, b->mx)) {
            ++stats_.meshesCulled;
            continue;
        }
        (b->material->color.a < 0.999f ? I.transparent : I.opaque).push_back(item);
        ++stats_.staticBatches;
    }
}

void GlRenderer::drawWorld(Scene& scene, Camera& cam, glm::ivec2 size) {
    Impl& I = *impl_;
    const Environment& env = scene.environment();
    const RenderFeatures& F = I.feats;
    float aspect = float(size.x) / float(size.y);
    const float farBefore = cam.farPlane;
    cam.farPlane *= F.drawDistance;
    glm::mat4 view = cam.view(), vp = cam.projection(aspect) * view;
    cam.farPlane = farBefore;
    glm::vec3 eye = cam.gameObject().transform.position();
    glm::vec3 fwd = cam.gameObject().transform.forward();
    Frustum frustum(vp);
    Sun sun = sunOf(scene, env);
    I.night = env.night;

    bool shadows = F.shadows && I.shadow.ready && I.depthProg && sun.dir.y < -0.05f;
    // The map is redrawn every other frame: a shadow a frame behind is not seen, and the depth
    // pass is as dear as the view itself on a software rasteriser.
    bool refresh = shadows && (I.frame % 2 == 0 || I.shadowFrame + 2 < I.frame || &scene != I.shadowScene);
    if (refresh) {
        // Centred a little ahead of the camera, where the bus and the road in front of it are.
        glm::vec3 focus =
            eye + glm::normalize(glm::vec3(fwd.x, 0.0f, fwd.z) + glm::vec3(1e-4f)) * F.shadowRadius * 0.5f;
        ShadowGrid& g = I.sunGrid;
        g.view = ShadowGrid::sunView(sun.dir);
        g.texel = 2.0f * F.shadowRadius / float(I.shadow.size);
        g.depthReach = 150.0f + float(StaticShadow::kMargin) * g.texel;
        g.depthMid = g.depthOf(focus);
        I.shadowWindow = g.around(focus, I.shadow.size);
        I.shadowVp = g.matrix(I.shadowWindow);  // for the casters' cull; the map's own depth range follows
        I.shadowFrame = I.frame;
        I.shadowScene = &scene;
    }
    Frustum sunBox(I.shadowVp);
    I.gather(scene, frustum, refresh ? &sunBox : nullptr, !shadows, eye, fwd, sun.dir, stats_);
    if (refresh) {
        I.drawShadowMap(stats_);
        glViewport(0, 0, size.x, size.y);
    }
    const glm::mat4 lightVp = I.shadowVp;

    float fogScale = F.drawDistance;
    glm::vec2 fog(env.fogStart * fogScale, 1.0f / std::max((env.fogEnd - env.fogStart) * fogScale, 1e-3f));
    glm::vec3 fogLin = linear(env.fogColor), skyLin = linear(env.skyColor), ambLin = linear(env.ambient) * 2.1f;
    I.meshProg.use();
    UniformCache& uc = I.meshUniforms;
    uc.mat4(I.u.viewProj, vp);
    uc.vec3(I.u.lightDir, sun.dir);
    glm::vec3 sunLin = linear(sun.color) * 1.5f;
    uc.vec3(I.u.lightColor, sunLin);
    glm::vec3 skyLight = ambLin * glm::mix(glm::vec3(1.0f), skyLin / std::max(glm::length(skyLin), 1e-3f) * 1.7f, 0.2f);
    glm::vec3 groundLight = ambLin * glm::vec3(0.55f, 0.52f, 0.48f) + sunLin * 0.06f;
    uc.vec3(I.u.skyLight, skyLight);
    uc.vec3(I.u.groundLight, groundLight);
    uc.vec3(I.u.fogColor, fogLin);
    uc.vec3(I.u.skyTop, skyLin);
    uc.vec2(I.u.fog, fog);
    uc.vec3(I.u.camPos, eye);
    double seconds = scene.engine().time().time;
    uc.vec4(I.u.weather, {env.wetness, env.snow, float(std::fmod(seconds, 600.0)), env.night});
    // The UI and the off-screen target bind their own textures between world passes.
    glActiveTexture(GL_TEXTURE0);
    I.boundTexture = 0;
    if (shadows) {
        // From clip space to texture space, where the depth map is looked up.
        glm::mat4 bias =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        uc.mat4(I.u.shadowMat, bias * lightVp);
        uc.float1(I.u.shadowTexel, 0.75f / float(I.shadow.size));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, I.shadow.tex);
        glActiveTexture(GL_TEXTURE0);
    } else if (F.shadows) {
        // The sun is down: a cleared map lights everything.
        uc.mat4(I.u.shadowMat, glm::mat4(0.0f));
    }
    if (F.lamps > 0) I.setLamps(scene, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors x so that +X is screen-right; that turns front faces clockwise.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);

    std::sort(I.opaque.begin(), I.opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    const Material* current = nullptr;
    for (const DrawItem& d : I.opaque) {
        if (d.material != current) I.setMaterial(*d.material);
        current = d.material;
        I.drawItem(d, stats_);
    }

    // Sky after the opaque world, on the far plane: only uncovered pixels pay for it.
    glDepthMask(GL_FALSE);
    if (I.skyProg) {
        I.skyProg.use();
        const Transform& ct = cam.gameObject().transform;
        float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tx = ty * aspect;
        // Screen-right is right() because the view mirrors x (see Camera::view).
        glm::vec3 rx = ct.right() * tx, ry = ct.up() * ty, rz = ct.forward();
        glUniform3fv(I.skyRayX, 1, glm::value_ptr(rx));
        glUniform3fv(I.skyRayY, 1, glm::value_ptr(ry));
        glUniform3fv(I.skyRayZ, 1, glm::value_ptr(rz));
        glUniform3fv(I.skySky, 1, glm::value_ptr(skyLin));
        glUniform3fv(I.skyHorizon, 1, glm::value_ptr(fogLin));
        glUniform3fv(I.skySun, 1, glm::value_ptr(sun.dir));
        glUniform3fv(I.skySunColor, 1, glm::value_ptr(sunLin));
        float cloudLight = glm::clamp(0.25f + 0.8f * (sun.color.r + sun.color.g + sun.color.b) / 3.0f, 0.1f, 1.0f);
        glUniform3f(I.skyClouds, env.clouds, float(std::fmod(seconds, 3600.0)), cloudLight * cloudLight);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(I.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!I.blobVerts.empty() && I.blobProg) {
        I.blobProg.use();
        glUniformMatrix4fv(I.blobViewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(I.blobCam, 1, glm::value_ptr(eye));
        glUniform2fv(I.blobFog, 1, glm::value_ptr(fog));
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2.0f, -2.0f);
        glBindVertexArray(I.blobVao);
        glBindBuffer(GL_ARRAY_BUFFER, I.blobVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.blobVerts.size() * sizeof(float)), I.blobVerts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(I.blobVerts.size() / 6));
        ++stats_.drawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        // A blob only darkens what is under it; what glows is drawn again over it, so its light
        // is never shaded by a shadow it lies in (the shadow map already adds light after shade).
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        I.meshProg.use();
        current = nullptr;
        for (const DrawItem& d : I.opaque) {
            if (!I.glows(*d.material)) continue;
            if (d.material != current) I.setMaterial(*d.material);
            current = d.material;
            I.drawItem(d, stats_);
        }
        glEnable(GL_BLEND);
    }

    if (!I.transparent.empty()) {
        std::sort(I.transparent.begin(), I.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        I.meshProg.use();
        glEnable(GL_CULL_FACE);
        current = nullptr;
        for (const DrawItem& d : I.transparent) {
            if (d.material != current) I.setMaterial(*d.material);
            current = d.material;
            I.drawItem(d, stats_);
        }
    }
    I.drawWeather(env, vp, eye, cam.gameObject().transform.right(), seconds, stats_);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// From 0.999 upwards render() skips the offscreen target altogether.
void GlRenderer::setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

std::string GlRenderer::contextDescription() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

// Reads the framebuffer bound at the moment, at the drawable's present size, so call it after
// render() and before a resize. Nothing comes back until one frame has been completed.
std::optional<PixelImage> GlRenderer::capture() {
    if (!rendered_) return std::nullopt;
    glm::ivec2 size = drawable_();
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    // Read as RGBA because GLES guarantees that format for normalised colour buffers; the alpha is
    // dropped while copying.
    std::vector<std::uint8_t> rgba(std::size_t(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PixelImage img;
    img.width = size.x;
    img.height = size.y;
    img.rgb.resize(std::size_t(size.x) * size.y * 3);
    // GL rows run bottom-up; the image's run top-down.
    for (int y = 0; y < size.y; ++y) {
        // In an image 720 rows high, row 0 is taken from GL row 719.
        const std::uint8_t* src = &rgba[std::size_t(size.y - 1 - y) * size.x * 4];
        std::uint8_t* dst = &img.rgb[std::size_t(y) * size.x * 3];
        for (int x = 0; x < size.x; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return img;
}

}  // namespace engine::gl

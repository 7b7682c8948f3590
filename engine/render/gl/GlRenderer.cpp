#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Scene.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlUi.h"
#include "engine/render/gl/ScaledTarget.h"
#include "engine/ui/UI.h"

namespace engine::gl {

namespace {

// Lighting is per vertex (exact for the flat faces most of our shapes have, and cheap on a
// software rasteriser); fog is per pixel from the interpolated view vector, so a huge ground
// quad still fogs correctly. Wrapped diffuse and a sky/ground ambient keep shadowed sides
// readable; the fog blends to the horizon colour so the far clip never shows as an edge.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uUnlit;
out vec3 vView;
out vec3 vLight;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vView = w.xyz - uCamPos;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    if (uUnlit != 0) {
        vLight = vec3(1.0);
    } else {
        vec3 n = normalize(uNormalMat * aNormal);
        float ndl = dot(n, -uLightDir);
        float diff = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
        float hemi = n.y * 0.5 + 0.5;
        vec3 ambient = uAmbient * mix(vec3(0.74, 0.70, 0.64), vec3(1.15, 1.15, 1.22), hemi);
        vLight = ambient + uLightColor * diff;
    }
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(
in vec3 vView;
in vec3 vLight;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform sampler2D uTex;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
    albedo *= texture(uTex, vUv);  // white when the material has none
    vec3 c = albedo.rgb * vLight + uEmission;
    // A soft shoulder above 0.8 keeps sunlit bright paint from flattening into pure colour.
    if (uUnlit == 0) c = mix(c, 0.8 + 0.2 * (1.0 - exp((0.8 - c) * 5.0)), step(0.8, c));
    float f = clamp((length(vView) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f * (2.0 - f) * 0.92), albedo.a);
}
)";

// The view ray is linear in screen position (forward + x * right + y * up, scaled by the
// field of view), so the vertex shader works it out and the rasteriser interpolates it exactly.
const char* kSkyVs = R"(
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

const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = d.y;
    vec3 zenith = uSky * vec3(0.78, 0.86, 1.0);
    vec3 c = mix(uHorizon, uSky, smoothstep(0.0, 0.22, up));
    c = mix(c, zenith, smoothstep(0.25, 0.9, up));
    c = mix(c, uHorizon * 0.92, smoothstep(0.0, -0.15, up));
    float s = max(dot(d, -uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s12 = s4 * s4 * s4;
    c += uSunColor * (smoothstep(0.9993, 0.9997, s) * 1.2 + s12 * 0.18);
    fragColor = vec4(c, 1.0);
}
)";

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

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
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
            if (glm::dot(n, c) + p.w < -glm::dot(glm::abs(n), e)) return false;
        }
        return true;
    }
};

void worldBounds(const Mesh& mesh, const glm::mat4& m, glm::vec3& mn, glm::vec3& mx) {
    glm::vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f, e = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    glm::vec3 wc(m * glm::vec4(c, 1.0f));
    glm::mat3 a = glm::mat3(m);
    glm::vec3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    mn = wc - we;
    mx = wc + we;
}

struct MeshUniforms {
    GLint model, normalMat, viewProj, uvTransform, color, emission, unlit, lightDir, lightColor, ambient, fogColor, fog,
        camPos;
};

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
    float depth;  // distance along the view, for sorting
};

}  // namespace

struct GlRenderer::Impl {
    Program meshProg, skyProg, blobProg;
    MeshUniforms u{};
    GLint skyRayX = -1, skyRayY = -1, skyRayZ = -1, skySky = -1, skyHorizon = -1, skySun = -1, skySunColor = -1;
    GLint blobViewProj = -1, blobCam = -1, blobFog = -1;
    GLuint emptyVao = 0, blobVao = 0, blobVbo = 0;
    GpuCache cache;
    std::unique_ptr<UiPass> ui;
    std::unique_ptr<ScaledTarget> scaled;  // made the first time the scale drops below 1
    std::uint64_t frame = 0;

    // Static geometry merged per material and per ground cell, rebuilt when the set changes.
    std::vector<std::unique_ptr<Batch>> batches;
    std::uint64_t batchSignature = 0;
    const Scene* batchScene = nullptr;

    std::vector<DrawItem> opaque, transparent;
    std::vector<float> blobVerts;

    void rebuildBatches(const std::vector<MeshRenderer*>& statics);
    void blobFor(const MeshRenderer& r, const glm::mat4& m, glm::vec3 lightDir, const Frustum& frustum);
    void setMaterial(const Material& m);
    void drawItem(const DrawItem& d, RenderStats& stats);
};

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
    for (auto& b : batches) {
        uploadMesh(b->gpu, b->vertices, b->indices);
        b->vertices = {};
        b->indices = {};
    }
}

void GlRenderer::Impl::setMaterial(const Material& m) {
    glUniform4fv(u.color, 1, glm::value_ptr(m.color));
    glUniform3fv(u.emission, 1, glm::value_ptr(m.emission));
    glUniform4f(u.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    GLuint tex = m.mainTexture ? cache.texture(*m.mainTexture, frame) : 0;
    if (!tex) tex = cache.white();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
}

void GlRenderer::Impl::drawItem(const DrawItem& d, RenderStats& stats) {
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
}

GlRenderer::GlRenderer(std::function<glm::ivec2()> drawable, std::unique_ptr<GlyphSource> glyphs)
    : impl_(std::make_unique<Impl>()), drawable_(std::move(drawable)) {
    Impl& I = *impl_;
    I.meshProg = Program("mesh", kMeshVs, kMeshFs, {{"uTex", 0}});
    I.skyProg = Program("sky", kSkyVs, kSkyFs);
    I.blobProg = Program("shadow", kBlobVs, kBlobFs);
    const Program& m = I.meshProg;
    I.u = {m.uniform("uModel"),      m.uniform("uNormalMat"), m.uniform("uViewProj"), m.uniform("uUvTransform"),
           m.uniform("uColor"),      m.uniform("uEmission"),  m.uniform("uUnlit"),    m.uniform("uLightDir"),
           m.uniform("uLightColor"), m.uniform("uAmbient"),   m.uniform("uFogColor"), m.uniform("uFog"),
           m.uniform("uCamPos")};
    I.skyRayX = I.skyProg.uniform("uRayX");
    I.skyRayY = I.skyProg.uniform("uRayY");
    I.skyRayZ = I.skyProg.uniform("uRayZ");
    I.skySky = I.skyProg.uniform("uSky");
    I.skyHorizon = I.skyProg.uniform("uHorizon");
    I.skySun = I.skyProg.uniform("uSunDir");
    I.skySunColor = I.skyProg.uniform("uSunColor");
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
}

GlRenderer::~GlRenderer() {
    Impl& I = *impl_;
    for (auto& b : I.batches) destroyMesh(b->gpu);
    I.ui.reset();
    I.scaled.reset();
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
    for (MeshRenderer* p : parts)
        if (p != &r && p->mesh && p->isLive()) {
            glm::vec3 pmn, pmx;
            worldBounds(*p->mesh, p->gameObject().transform.worldMatrix(), pmn, pmx);
            mn.y = std::min(mn.y, pmn.y);
        }
    glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    half.x *= glm::length(glm::vec3(m[0]));
    half.z *= glm::length(glm::vec3(m[2]));
    float big = std::max({half.x, half.z, 1e-3f});
    glm::vec2 axes = glm::vec2(half.x, half.z) / big * r.blobRadius;
    glm::vec3 centre((mn.x + mx.x) * 0.5f, mn.y + 0.03f, (mn.z + mx.z) * 0.5f);
    float tall = mx.y - mn.y;
    if (lightDir.y < -0.2f) centre += glm::vec3(lightDir.x, 0, lightDir.z) / -lightDir.y * tall * 0.25f;
    glm::vec3 ax(m[0]);
    ax.y = 0;
    ax = glm::length(ax) > 1e-4f ? glm::normalize(ax) : glm::vec3(1, 0, 0);
    glm::vec3 az(-ax.z, 0, ax.x);
    // Grown a little so the soft edge reaches past the body.
    glm::vec3 ex = ax * axes.x * 1.25f, ez = az * axes.y * 1.15f;
    glm::vec3 reach = glm::abs(ex) + glm::abs(ez);
    if (!frustum.visible(centre - reach, centre + reach)) return;
    const glm::vec3 corners[4] = {centre - ex - ez, centre + ex - ez, centre + ex + ez, centre - ex + ez};
    const glm::vec2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const glm::vec3& p = corners[i];
        blobVerts.insert(blobVerts.end(), {p.x, p.y, p.z, local[i].x, local[i].y, 0.55f});
    }
}

void GlRenderer::render(Scene& scene, UISystem& ui) {
    Impl& I = *impl_;
    ++I.frame;
    stats_ = {};
    glm::ivec2 size = drawable_();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    const RenderSettings& rs = scene.renderSettings;

    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* cam = activeCamera(scene);
    lastCamera_ = cam;
    if (cam && I.meshProg) {
        bool scaled = renderScale_ < 0.999f;
        if (scaled && !I.scaled) I.scaled = std::make_unique<ScaledTarget>();
        scaled = scaled && I.scaled->ready();
        glm::ivec2 world = size;
        if (scaled) {
            world = I.scaled->begin(size, renderScale_);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        drawWorld(scene, *cam, world);
        if (scaled) I.scaled->present(size);
    }
    stats_.uiQuads = I.ui->draw(ui, size, I.cache, I.frame, stats_.drawCalls);
    if (I.frame % 300 == 0) I.cache.evict(I.frame, 600);
    rendered_ = true;
}

void GlRenderer::drawWorld(Scene& scene, Camera& cam, glm::ivec2 size) {
    Impl& I = *impl_;
    const RenderSettings& rs = scene.renderSettings;
    float aspect = float(size.x) / float(size.y);
    glm::mat4 view = cam.view(), vp = cam.projection(aspect) * view;
    glm::vec3 eye = cam.gameObject().transform.position();
    glm::vec3 fwd = cam.gameObject().transform.forward();
    Frustum frustum(vp);

    glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 lightColor(0.9f);
    if (auto* l = scene.findFirst<DirectionalLight>(); l && l->enabled) {
        lightDir = glm::normalize(l->gameObject().transform.forward());
        lightColor = l->color * l->intensity;
    }

    // Gather: static renderers go into batches, the rest are culled one by one.
    std::vector<MeshRenderer*> renderers, statics;
    scene.findAll(renderers);
    I.opaque.clear();
    I.transparent.clear();
    I.blobVerts.clear();
    std::uint64_t sig = 1469598103934665603ull;
    auto mix = [&sig](std::uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    // Sorted by their far side: near things first for early depth rejection, and huge ground
    // planes last, where most of their pixels are already covered.
    auto sortKey = [&](glm::vec3 mn, glm::vec3 mx) {
        return glm::dot((mn + mx) * 0.5f - eye, fwd) + glm::length(mx - mn) * 0.5f;
    };
    for (MeshRenderer* r : renderers) {
        if (!r->enabled || !r->mesh || !r->material) continue;
        const Mesh& mesh = *r->mesh;
        glm::mat4 m = r->gameObject().transform.worldMatrix();
        if (r->blobShadow) I.blobFor(*r, m, lightDir, frustum);
        if (r->isStatic) {
            statics.push_back(r);
            // Object sequence numbers are never reused, unlike addresses after a scene load.
            mix(r->gameObject().sequence());
            mix(reinterpret_cast<std::uintptr_t>(r));
            mix(mesh.id);
            mix(mesh.version);
            mix(reinterpret_cast<std::uintptr_t>(r->material.get()));
            continue;
        }
        glm::vec3 mn, mx;
        worldBounds(mesh, m, mn, mx);
        if (!frustum.visible(mn, mx)) {
            ++stats_.meshesCulled;
            continue;
        }
        GpuMesh* g = I.cache.mesh(mesh, I.frame);
        if (!g) continue;
        (r->material->color.a < 0.999f ? I.transparent : I.opaque)
            .push_back({r->material.get(), g, m, sortKey(mn, mx)});
    }
    if (sig != I.batchSignature || &scene != I.batchScene) {
        I.rebuildBatches(statics);
        I.batchSignature = sig;
        I.batchScene = &scene;
    }
    const glm::mat4 identity(1.0f);
    for (auto& b : I.batches) {
        if (!frustum.visible(b->mn, b->mx)) {
            ++stats_.meshesCulled;
            continue;
        }
        (b->material->color.a < 0.999f ? I.transparent : I.opaque)
            .push_back({b->material.get(), &b->gpu, identity, sortKey(b->mn, b->mx)});
        ++stats_.staticBatches;
    }

    I.meshProg.use();
    glUniformMatrix4fv(I.u.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(I.u.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(I.u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(I.u.ambient, 1, glm::value_ptr(rs.ambient));
    glUniform3fv(I.u.fogColor, 1, glm::value_ptr(rs.fogColor));
    glm::vec2 fog(rs.fogStart, 1.0f / std::max(rs.fogEnd - rs.fogStart, 1e-3f));
    glUniform2fv(I.u.fog, 1, glm::value_ptr(fog));
    glUniform3fv(I.u.camPos, 1, glm::value_ptr(eye));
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
        glUniform3fv(I.skySky, 1, glm::value_ptr(rs.skyColor));
        glUniform3fv(I.skyHorizon, 1, glm::value_ptr(rs.fogColor));
        glUniform3fv(I.skySun, 1, glm::value_ptr(lightDir));
        glUniform3fv(I.skySunColor, 1, glm::value_ptr(lightColor));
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
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

std::string GlRenderer::contextDescription() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

std::optional<PixelImage> GlRenderer::capture() {
    if (!rendered_) return std::nullopt;
    glm::ivec2 size = drawable_();
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    std::vector<std::uint8_t> rgba(std::size_t(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PixelImage img;
    img.width = size.x;
    img.height = size.y;
    img.rgb.resize(std::size_t(size.x) * size.y * 3);
    // GL rows run bottom-up; the image's run top-down.
    for (int y = 0; y < size.y; ++y) {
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

#include "engine/render/gl/ScaledTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlCommon.h"

namespace engine::gl {

namespace {
// One triangle covering the screen; the texture coordinate falls out of the position.
const char* kVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Edges are smoothed along their own direction from the luma of four diagonal neighbours (the
// usual fast approximate anti-aliasing), sampled at the target's own texel size: about nine
// fetches a pixel, far less than a multisampled target costs a software rasteriser.
const char* kFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;  // one texel of the target
uniform int uSmooth;
uniform vec4 uRain;  // amount, seconds, window aspect, 0
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 uv) { return texture(uTex, uv).rgb; }

vec3 smoothed(vec2 uv) {
    vec3 m = at(uv);
    float nw = luma(at(uv + vec2(-1.0, -1.0) * uTexel)), ne = luma(at(uv + vec2(1.0, -1.0) * uTexel));
    float sw = luma(at(uv + vec2(-1.0, 1.0) * uTexel)), se = luma(at(uv + vec2(1.0, 1.0) * uTexel));
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se))), hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.125)) return m;  // flat: most of the picture stops here
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (at(uv - dir * (1.0 / 6.0)) + at(uv + dir * (1.0 / 6.0)));
    vec3 b = a * 0.5 + 0.25 * (at(uv - dir * 0.5) + at(uv + dir * 0.5));
    float lb = luma(b);
    return (lb < lo || lb > hi) ? a : b;
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Drops on the lens: each cell of a coarse grid holds one that lands, sits and dries, seen
// upside down through its own lens; a second, finer grid fills the gaps. xy: where to look,
// z: how much of the drop covers this pixel, w: its rim.
vec4 drops(vec2 uv) {
    vec4 r = vec4(0.0);
    for (int layer = 0; layer < 2; ++layer) {
        float cells = layer == 0 ? 7.0 : 13.0;
        vec2 p = vec2(uv.x * uRain.z, uv.y) * cells;
        vec2 id = floor(p) + float(layer) * 31.0;
        float h = hash(id);
        if (h > uRain.x * (layer == 0 ? 0.4 : 0.25)) continue;
        float life = fract(uRain.y * (0.12 + 0.1 * hash(id + 7.0)) + h * 5.0);
        vec2 c = vec2(hash(id + 1.7), hash(id + 3.1)) * 0.6 - 0.3;
        c.y -= life * life * 0.25;  // heavy ones start to slide
        vec2 f = fract(p) - 0.5 - c;
        float size = mix(0.14, 0.3, hash(id + 5.3)) * (1.0 - life * 0.5);
        float d = length(f * vec2(1.0, 0.85)) / size;
        float cover = (1.0 - smoothstep(0.75, 1.0, d)) * (1.0 - smoothstep(0.7, 1.0, life));
        if (cover <= r.z) continue;
        r = vec4(-f * (1.0 - d * d) * 1.6 / cells * vec2(1.0 / uRain.z, 1.0), cover, smoothstep(0.55, 1.0, d) * cover);
    }
    return r;
}

void main() {
    vec3 c = uSmooth != 0 ? smoothed(vUv) : at(vUv);
    if (uRain.x > 0.0) {
        vec4 d = drops(vUv);
        if (d.z > 0.0) {
            // A drop gathers light: the view through it is a little brighter and its rim darker.
            vec3 seen = at(vUv + d.xy) * 0.92 + 0.06;
            c = mix(c, seen, d.z) * (1.0 - 0.18 * d.w);
        }
    }
    fragColor = vec4(c, 1.0);
}
)";
}  // namespace

ScaledTarget::ScaledTarget() : program_("upscale", kVs, kFs, {{"uTex", 0}}) {
    glGenVertexArrays(1, &vao_);
    texel_ = program_.uniform("uTexel");
    smooth_ = program_.uniform("uSmooth");
    rain_ = program_.uniform("uRain");
}

ScaledTarget::~ScaledTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

glm::ivec2 ScaledTarget::begin(glm::ivec2 window, float scale) {
    glm::ivec2 want(std::max(1, int(std::lround(window.x * scale))), std::max(1, int(std::lround(window.y * scale))));
    if (want != size_ || !fbo_) {
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        if (!color_) glGenTextures(1, &color_);
        if (!depth_) glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, want.x, want.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, want.x, want.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = want;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
    return size_;
}

void ScaledTarget::present(glm::ivec2 window, const Post& post) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    program_.use();
    glUniform2f(texel_, 1.0f / float(size_.x), 1.0f / float(size_.y));
    glUniform1i(smooth_, post.smooth ? 1 : 0);
    glUniform4f(rain_, post.rain, post.seconds, float(window.x) / float(std::max(window.y, 1)), 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl

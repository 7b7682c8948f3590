/*
 * Gives the caller an off-screen colour and depth target at a fraction of the window's size, then
 * draws that picture over the window. begin() sizes and binds the target, and present() must
 * follow it, since it reads the colour texture and the size begin() left behind. When smoothing or
 * rain is asked for and the post program is usable, present() first draws the picture into a
 * second texture of the same size and stretches that one instead. This second texture and its
 * framebuffer are made on first need, and from then on begin() resizes the texture along with the
 * rest.
 */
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
// The tint scales first and adds second, so (0, 0, 0, 1) leaves the picture as it is, while (0, 0,
// 0, 0.5) turns a channel of 0.8 into 0.4.
const char* kStretchFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb * uTint.a + uTint.rgb, 1.0); }
)";
// Edges are smoothed along their own direction from the brightness of four diagonal neighbours
// (a fast approximate anti-aliasing). It runs at the 3D pass's own size, before the stretch: a
// quarter of the window's pixels or fewer at low, five unfiltered fetches each, seven on an edge.
const char* kPostFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;  // one texel of the target
uniform int uSmooth;
uniform vec4 uRain;  // amount, seconds, window aspect, 0
out vec4 fragColor;

// Green stands in for brightness, and the picture is sampled unfiltered (its neighbours sit on
// texel centres): a software rasteriser fetches such a texel at a fraction of a filtered one's cost.
vec3 at(vec2 uv) { return texture(uTex, uv).rgb; }

vec3 smoothed(vec2 uv) {
    vec3 m = at(uv);
    float nw = textureOffset(uTex, uv, ivec2(-1, -1)).g, ne = textureOffset(uTex, uv, ivec2(1, -1)).g;
    float sw = textureOffset(uTex, uv, ivec2(-1, 1)).g, se = textureOffset(uTex, uv, ivec2(1, 1)).g;
    float lo = min(m.g, min(min(nw, ne), min(sw, se))), hi = max(m.g, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.15)) return m;  // flat: most of the picture stops here
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -4.0, 4.0) * uTexel;
    // Two samples along the edge, either side: the stair steps blend into a line.
    return (m + at(uv - dir * 0.5) + at(uv + dir * 0.5)) * (1.0 / 3.0);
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

ScaledTarget::ScaledTarget()
    : stretch_("upscale", kVs, kStretchFs, {{"uTex", 0}}), post_("post", kVs, kPostFs, {{"uTex", 0}}) {
    // No attributes are ever set on this vertex array: the vertex shader works from gl_VertexID
    // alone, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);
    glGenSamplers(1, &nearest_);
    glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texel_ = post_.uniform("uTexel");
    smooth_ = post_.uniform("uSmooth");
    rain_ = post_.uniform("uRain");
    tint_ = stretch_.uniform("uTint");
}

// Needs the GL context to be current still. The post framebuffer and texture stay 0 if no frame
// asked for smoothing or rain.
ScaledTarget::~ScaledTarget() {
    for (GLuint* fbo : {&fbo_, &postFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (GLuint* tex : {&color_, &postColor_})
        if (*tex) glDeleteTextures(1, tex);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (nearest_) glDeleteSamplers(1, &nearest_);
}

namespace {
// Allocates storage without contents and leaves the texture bound on the active unit. The filter
// has to be set because GL's default minifying filter expects mipmaps, and without them the
// texture would be incomplete.
void colourTexture(GLuint tex, glm::ivec2 size) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

glm::ivec2 ScaledTarget::begin(glm::ivec2 window, float scale) {
    // Rounded to the nearest pixel and kept at 1 or more, so a minimised window or a tiny scale
    // still gives a valid texture: 1366x768 at 0.5 becomes 683x384, and 0x0 becomes 1x1.
    glm::ivec2 want(std::max(1, int(std::lround(window.x * scale))), std::max(1, int(std::lround(window.y * scale))));
    if (want != size_ || !fbo_) {
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        if (!color_) glGenTextures(1, &color_);
        if (!depth_) glGenRenderbuffers(1, &depth_);
        // On a resize the same texture and renderbuffer names get new storage, so nothing has to
        // be deleted.
        colourTexture(color_, want);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, want.x, want.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // The post picture must keep the target's size, as present() draws it with a viewport of
        // size_. It is skipped while present() has not yet made it.
        if (postColor_) colourTexture(postColor_, want);
        size_ = want;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
    return size_;
}

void ScaledTarget::present(glm::ivec2 window, const Post& post) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    GLuint shown = color_;
    // Without a working post program the plain picture is stretched, so a frame still appears.
    if ((post.smooth || post.rain > 0.0f) && post_) {
        if (!postFbo_) {
            glGenFramebuffers(1, &postFbo_);
            glGenTextures(1, &postColor_);
            colourTexture(postColor_, size_);
            glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postColor_, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, postFbo_);
        glViewport(0, 0, size_.x, size_.y);
        post_.use();
        glUniform2f(texel_, 1.0f / float(size_.x), 1.0f / float(size_.y));
        glUniform1i(smooth_, post.smooth ? 1 : 0);
        // The aspect keeps the cells of the drop grid square on the window: at 1920x1080 it is
        // about 1.78, so 7 cells in height go with about 12.4 in width. The max avoids dividing by
        // a height of 0.
        glUniform4f(rain_, post.rain, post.seconds, float(window.x) / float(std::max(window.y, 1)), 0.0f);
        glBindTexture(GL_TEXTURE_2D, color_);
        // A bound sampler overrides the texture's own linear filter, which the stretch still
        // wants, so it is taken off again right after the draw.
        glBindSampler(0, nearest_);
        // Vertex ids 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3) in clip space; the parts
        // beyond 1 are clipped away and the viewport is filled without a diagonal seam.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindSampler(0, 0);
        shown = postColor_;
    }
    // From here the post texture is no longer being drawn into, so the stretch may read it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    stretch_.use();
    glUniform4f(tint_, post.tint.r, post.tint.g, post.tint.b, post.tint.a);
    glBindTexture(GL_TEXTURE_2D, shown);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes come back on because a later depth clear obeys this mask. Depth testing,
    // culling and blending stay off for the caller.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl

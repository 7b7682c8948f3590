/*
 * Renders the scene into an off-screen colour texture and depth buffer, then stretches the colour
 * over the window. begin() sizes and binds the target, the caller draws, and present() switches
 * back to framebuffer 0 and draws the texture; they have to run in that order each frame. The GL
 * objects are made on the first begin() and reused, with new storage only when the size changes.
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
// Alpha is forced to 1, so whatever the scene left in the target's alpha channel does not reach
// the window.
const char* kFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";
}  // namespace

ScaledTarget::ScaledTarget() : program_("upscale", kVs, kFs, {{"uTex", 0}}) { glGenVertexArrays(1, &vao_); }

ScaledTarget::~ScaledTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

glm::ivec2 ScaledTarget::begin(glm::ivec2 window, float scale) {
    // A 1280 by 720 window at 0.75 gives 960 by 540. The floor of 1 keeps the storage valid when a
    // window side is 0.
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

void ScaledTarget::present(glm::ivec2 window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // A core profile refuses to draw without a bound vertex array, even though the shader reads no
    // attributes.
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which covers the whole viewport
    // without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The depth mask also governs glClear, so leaving it off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl

/*
 * Bakes the depth of static shadow casters into a map larger than the window that is needed, so
 * that later frames can copy a piece of it instead of drawing the casters again. update() works
 * with two such maps: the front one serves the current window while the back one is drawn a strip
 * per call, and the back one takes over once its last strip is done. If the front map no longer
 * holds the window, a full map is completed within that call. copyInto() reads the front map, so
 * it must follow an update() that returned true for the same window.
 */
#include "engine/render/gl/StaticShadow.h"

#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/GlCommon.h"

namespace engine::gl {

// Leaves framebuffer 0 bound, whatever was bound before; update() saves and restores the caller's
// binding for this reason.
void DepthMap::make(int texels, bool compare) {
    release();
    size = texels;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits: over the map's few hundred metres of depth that is finer than the bias, at half
    // the memory and half the copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
        // Compared in the sampler: linear filtering of the comparison gives soft edges for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DepthMap::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    fbo = tex = 0;
    size = 0;
    ready = false;
}

void StaticShadow::release() {
    for (Baked& b : maps_) b.map.release();
    invalidate();
}

// The window is taken as square, as its width sets both sides. With a width of 1024 and a margin
// of, say, 64, the map is 1152 texels wide and starts 64 before the window on both axes.
void StaticShadow::start(Baked& b, const ShadowGrid& grid, const TexelRect& window) {
    int side = window.size.x + 2 * kMargin;
    if (b.map.size != side || !b.map.ready) b.map.make(side, false);
    b.rect = {window.origin - glm::ivec2(kMargin), glm::ivec2(side)};
    b.depthMid = grid.depthMid;
    b.stripsDone = 0;
}

void StaticShadow::strip(Baked& b, const ShadowGrid& grid, const std::vector<Caster>& casters, GLuint prog,
                         GLint lightModel, int& drawCalls) {
    // Each strip ends exactly where the next begins, so integer rounding leaves no gap: a side of
    // 1000 in, say, 3 strips gives 333, 333 and 334 rows.
    int side = b.rect.size.x, row = side * b.stripsDone / kStrips, rows = side * (b.stripsDone + 1) / kStrips - row;
    ++b.stripsDone;
    ShadowGrid g = grid;
    // The strips of one map may be drawn frames apart, so they share the depth middle stored by
    // start(), even if the grid's has moved since.
    g.depthMid = b.depthMid;
    TexelRect part{b.rect.origin + glm::ivec2(0, row), {side, rows}};
    glm::mat4 vp = g.matrix(part);
    glBindFramebuffer(GL_FRAMEBUFFER, b.map.fbo);
    glViewport(0, row, side, rows);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor; without it each strip would wipe the
    // ones already drawn.
    glScissor(0, row, side, rows);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(prog);
    // Static batches are already in world space.
    glUniformMatrix4fv(lightModel, 1, GL_FALSE, glm::value_ptr(vp));
    for (const Caster& c : casters) {
        if (!part.overlaps(grid.cover(c.mn, c.mx))) continue;
        glBindVertexArray(c.mesh->vao);
        glDrawElements(GL_TRIANGLES, c.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

bool StaticShadow::update(ShadowGrid& grid, const TexelRect& window, const std::vector<Caster>& casters,
                          GLuint depthProg, GLint lightModel, int& drawCalls) {
    if (grid.view != view_) {
        invalidate();
        view_ = grid.view;
    }
    GLint target = 0;  // the window or the scaled 3D target
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    auto finish = [&](int i) {
        while (maps_[i].stripsDone < kStrips) strip(maps_[i], grid, casters, depthProg, lightModel, drawCalls);
    };
    if (front_ < 0 || !maps_[front_].rect.contains(window)) {
        // Nothing usable (a new level, a jump, a view faster than the strips): the rest of the
        // map in the making if it holds the view, else a whole one, in this frame.
        front_ = back_ >= 0 ? back_ : 0;
        // front_ already names the map to finish. One still in the making that holds the window
        // keeps its strips, and otherwise start() resets the count so that finish() draws them
        // all.
        if (back_ < 0 || !maps_[back_].rect.contains(window)) start(maps_[front_], grid, window);
        back_ = -1;
        finish(front_);
        ++bakes_;
    } else if (back_ >= 0) {
        strip(maps_[back_], grid, casters, depthProg, lightModel, drawCalls);
        if (maps_[back_].stripsDone == kStrips) {
            front_ = std::exchange(back_, -1);
            ++bakes_;
        }
    } else {
        // Half the margin travelled: start the next map around where the view is now.
        glm::ivec2 off = window.origin - maps_[front_].rect.origin - glm::ivec2(kMargin);
        // The offset is 0 when the window sits where the map was centred, and the map holds it up
        // to kMargin either way. Starting past half leaves the other half for the remaining
        // strips.
        if (glm::any(glm::greaterThan(glm::abs(off), glm::ivec2(kMargin / 2)))) {
            back_ = 1 - front_;
            start(maps_[back_], grid, window);
            strip(maps_[back_], grid, casters, depthProg, lightModel, drawCalls);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    if (!maps_[front_].map.ready) return false;
    // The caller must go on with the depth middle the front map was baked with, or its own depths
    // would not compare with the baked ones.
    grid.depthMid = maps_[front_].depthMid;
    return true;
}

void StaticShadow::copyInto(const DepthMap& target, const TexelRect& window) const {
    const Baked& b = maps_[front_];
    glm::ivec2 at = window.origin - b.rect.origin;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.map.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    // The copy is one texel to one texel. GL demands GL_NEAREST and matching depth formats for a
    // depth blit, so the format in make() must stay the same for both maps.
    glBlitFramebuffer(at.x, at.y, at.x + window.size.x, at.y + window.size.y, 0, 0, window.size.x, window.size.y,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
}

}  // namespace engine::gl

/*
 * Maps world points and boxes to whole texels in the sun's plane, and texel rectangles back to
 * clip-space matrices. Everything goes through the same view and texel size, which keeps separate
 * maps aligned.
 */
#include "engine/render/ShadowGrid.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 ShadowGrid::sunView(glm::vec3 sunDir) {
    // lookAt needs an up that is not parallel to the view direction, so a nearly vertical sun
    // switches to Z.
    glm::vec3 up = std::abs(sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(glm::vec3(0.0f), sunDir, up);
}

TexelRect ShadowGrid::around(glm::vec3 focus, int texels) const {
    glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1.0f));
    glm::ivec2 cell(int(std::floor(f.x / texel)), int(std::floor(f.y / texel)));
    return {cell - glm::ivec2(texels / 2), glm::ivec2(texels)};
}

glm::mat4 ShadowGrid::matrix(const TexelRect& r) const {
    glm::vec2 lo = glm::vec2(r.origin) * texel, hi = glm::vec2(r.origin + r.size) * texel;
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, depthMid - depthReach, depthMid + depthReach) * view;
}

TexelRect ShadowGrid::cover(glm::vec3 mn, glm::vec3 mx) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
        glm::vec2 p(view * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::ivec2 a(glm::floor(lo / texel)), b(glm::floor(hi / texel));
    // Texels 2 to 5 give origin 1 and size 6: both ends count, plus one more on each side.
    return {a - 1, b - a + 3};
}

}  // namespace engine

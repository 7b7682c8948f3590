// The sun's depth maps on one grid of texels in the light's own plane. The scenery that never
// moves is drawn once into a wide map; each frame's map around the view is a window of it,
// copied texel for texel, with only what moves drawn over it. Plain maths, tested without GL.
#pragma once
#include <glm/glm.hpp>

namespace engine {

// A rectangle of whole texels: lower-left texel and texels across.
struct TexelRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    bool contains(const TexelRect& r) const {
        return glm::all(glm::greaterThanEqual(r.origin, origin)) &&
               glm::all(glm::lessThanEqual(r.origin + r.size, origin + size));
    }
    bool overlaps(const TexelRect& r) const {
        return glm::all(glm::lessThan(r.origin, origin + size)) && glm::all(glm::lessThan(origin, r.origin + r.size));
    }
};

struct ShadowGrid {
    glm::mat4 view{1.0f};  // world to the light's plane (x, y) and depth (-z)
    float texel = 1.0f;    // metres per texel
    float depthMid = 0.0f;
    float depthReach = 150.0f;  // depth kept either side of depthMid

    // The light looks along sunDir; up is any axis not parallel to it.
    static glm::mat4 sunView(glm::vec3 sunDir);
    // A square of `texels` around `focus`, snapped to whole texels so edges do not crawl.
    TexelRect around(glm::vec3 focus, int texels) const;
    float depthOf(glm::vec3 p) const { return -(view * glm::vec4(p, 1.0f)).z; }
    // World to clip space over `r`: the same point lands on the same texel of every rect.
    glm::mat4 matrix(const TexelRect& r) const;
    // The texels a world box covers (grown by one for the soft edge).
    TexelRect cover(glm::vec3 mn, glm::vec3 mx) const;
};

}  // namespace engine

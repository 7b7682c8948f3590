// The sun's maps share one texel grid: the scenery's wide map, drawn in strips, copies texel for
// texel into each frame's window of it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShadowGrid.h"

namespace {

using engine::ShadowGrid;
using engine::TexelRect;

ShadowGrid gridFor(glm::vec3 sunDir, float texel) {
    ShadowGrid g;
    g.view = ShadowGrid::sunView(glm::normalize(sunDir));
    g.texel = texel;
    g.depthReach = 170.0f;
    return g;
}

// Texel (whole) and depth (0..1) of a world point in the map `r` drawn with `g`.
glm::vec3 texelOf(const ShadowGrid& g, const TexelRect& r, glm::vec3 p) {
    glm::vec4 c = g.matrix(r) * glm::vec4(p, 1.0f);
    glm::vec3 n = glm::vec3(c) / c.w * 0.5f + 0.5f;
    return {std::floor(n.x * float(r.size.x)), std::floor(n.y * float(r.size.y)), n.z};
}

TEST(ShadowGridTest, AWindowAndAStripOfTheWideMapSeeEveryPointOnTheSameTexelAndDepth) {
    // A high sun, an evening's low one and one straight overhead (another up axis).
    for (glm::vec3 sun : {glm::vec3(0.3f, -0.9f, 0.2f), glm::vec3(-0.8f, -0.25f, 0.5f), glm::vec3(0, -1, 0)}) {
        SCOPED_TRACE(sun.x);
        ShadowGrid g = gridFor(sun, 80.0f / 1024.0f);
        glm::vec3 focus(-240.0f, 1.0f, 530.0f);
        g.depthMid = g.depthOf(focus + glm::vec3(9.0f, 0.0f, -6.0f));  // the wide map's, not the window's
        TexelRect wide = g.around(focus + glm::vec3(9.0f, 0.0f, -6.0f), 1024 + 512);
        TexelRect window = g.around(focus, 1024);
        ASSERT_TRUE(wide.contains(window));
        TexelRect strip{wide.origin + glm::ivec2(0, 384), {wide.size.x, 384}};
        for (int i = 0; i < 40; ++i) {
            glm::vec3 p =
                focus + glm::vec3(std::sin(i * 1.7f) * 30.0f, float(i % 7) * 2.5f, std::cos(i * 2.3f) * 30.0f);
            glm::vec3 inWide = texelOf(g, wide, p), inWindow = texelOf(g, window, p);
            glm::vec2 shift = glm::vec2(window.origin - wide.origin);
            EXPECT_EQ(glm::vec2(inWide) - shift, glm::vec2(inWindow)) << i;
            EXPECT_NEAR(inWide.z, inWindow.z, 1e-5f) << "one depth range for both, or the copy misplaces depth";
            EXPECT_GT(inWide.z, 0.0f);
            EXPECT_LT(inWide.z, 1.0f);
            glm::vec3 inStrip = texelOf(g, strip, p);
            if (inWide.y >= 384 && inWide.y < 768) {
                EXPECT_EQ(inStrip.y + 384, inWide.y) << i;
            }
        }
    }
}

TEST(ShadowGridTest, TheWindowMovesInWholeTexelsAndStaysPutWithinOne) {
    ShadowGrid g = gridFor({0.3f, -0.9f, 0.2f}, 0.5f);
    TexelRect a = g.around({10.0f, 0.0f, 10.0f}, 64);
    EXPECT_EQ(a.size, glm::ivec2(64));
    EXPECT_EQ(glm::vec2(texelOf(g, a, {10.0f, 0.0f, 10.0f})), glm::vec2(32.0f)) << "the focus is the middle texel";
    // A step much smaller than a texel mostly keeps the window; a big one moves it by whole texels.
    int kept = 0;
    for (int i = 1; i <= 20; ++i) kept += g.around({10.0f + i * 0.002f, 0.0f, 10.0f}, 64).origin == a.origin;
    EXPECT_GE(kept, 15);
    TexelRect far = g.around({30.0f, 0.0f, 10.0f}, 64);
    EXPECT_GT(glm::length(glm::vec2(far.origin - a.origin)), 30.0f);
}

TEST(ShadowGridTest, ABoxsCoverHoldsEveryTexelItShadowsAndRectsTellOverlapFromTouch) {
    ShadowGrid g = gridFor({-0.8f, -0.25f, 0.5f}, 0.25f);
    glm::vec3 mn(-3.0f, 0.0f, 4.0f), mx(5.0f, 12.0f, 9.0f);
    TexelRect cover = g.cover(mn, mx);
    TexelRect all = g.around({0, 0, 0}, 4096);
    for (int i = 0; i < 27; ++i) {
        glm::vec3 p = glm::mix(mn, mx, glm::vec3(float(i % 3), float(i / 3 % 3), float(i / 9)) * 0.5f);
        glm::ivec2 t(texelOf(g, all, p));
        EXPECT_TRUE(cover.contains({all.origin + t, {1, 1}})) << i;
    }
    TexelRect a{{0, 0}, {10, 10}}, touching{{10, 0}, {5, 5}}, inside{{2, 2}, {8, 8}}, across{{9, 9}, {4, 4}};
    EXPECT_FALSE(a.overlaps(touching));
    EXPECT_TRUE(a.overlaps(across));
    EXPECT_TRUE(a.contains(inside));
    EXPECT_FALSE(a.contains(across));
}

}  // namespace

// A palette vertex's uv carries its surface pattern and the way its joints run beside its texel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Render.h"

namespace {

using engine::Pattern;

TEST(PatternUvTest, PackedPatternAndDirectionComeBackBesideTheTexel) {
    const glm::vec2 texel{0.3125f, 0.9375f};  // a texel centre of an 8x8 palette
    struct Case {
        Pattern pattern;
        glm::vec2 along;
    };
    const Case cases[] = {{Pattern::None, {0, 1}},       {Pattern::Brick, {1, 0}},
                          {Pattern::Kerb, {0.6f, 0.8f}}, {Pattern::Siding, {-1, 0.01f}},
                          {Pattern::Slabs, {0, -1}},     {Pattern::Asphalt, {-0.7f, -0.7f}}};
    for (const Case& c : cases) {
        glm::vec2 uv = engine::patternedUv(texel, c.pattern, c.along);
        SCOPED_TRACE(int(c.pattern));
        EXPECT_EQ(engine::patternOf(uv), c.pattern);
        EXPECT_FLOAT_EQ(uv.x - std::floor(uv.x), texel.x) << "the palette still finds its colour";
        EXPECT_FLOAT_EQ(uv.y - std::floor(uv.y), texel.y);
        // Either way along the same line: joints look alike from both ends.
        glm::vec2 back = engine::alongOf(uv);
        EXPECT_GT(std::abs(glm::dot(back, glm::normalize(c.along))), std::cos(glm::radians(2.0f)));
    }
    EXPECT_EQ(engine::patternOf({0.5f, 0.5f}), Pattern::None) << "a plain palette uv";
    EXPECT_EQ(engine::patternOf({40.5f, 0.5f}), Pattern::None) << "no pattern past the list";
    EXPECT_NEAR(engine::alongOf(engine::patternedUv(texel, Pattern::Kerb, {0, 0})).y, 1.0f, 1e-6f);
}

}  // namespace

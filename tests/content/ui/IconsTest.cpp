// The drawn icons: each one is its own picture, inked enough to read and clear of its edges
// (a mask that touches the border gets clipped by the rounded faces it sits on).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/ui/Icons.h"

namespace {

using content::ui::icons::Tex;

TEST(Icons, EachIsADistinctReadableMaskInsideItsSquare) {
    namespace i = content::ui::icons;
    const std::vector<std::pair<const char*, Tex>> all = {
        {"pause", i::pause()},         {"camera", i::camera()},    {"share", i::share()},
        {"wheel", i::steeringWheel()}, {"sound on", i::soundOn()}, {"sound off", i::soundOff()},
        {"lock", i::lock()},           {"coin", i::coin()},        {"star", i::star()},
        {"check", i::check()},         {"left", i::arrowLeft()},   {"right", i::arrowRight()},
        {"tilt", i::tilt()},           {"buttons", i::buttons()}};
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& [name, tex] : all) {
        ASSERT_TRUE(tex) << name;
        // Has to come before the size check and the pixel loop, as both work on the bytes in rgba.
        tex->painted();
        // Four bytes per pixel, so a 64 by 64 icon needs 16384. This is an ASSERT because the
        // loops below index rgba by width and height, and a short buffer would be read past its
        // end.
        ASSERT_EQ(tex->rgba.size(), std::size_t(tex->width) * tex->height * 4) << name;
        EXPECT_FALSE(tex->repeat) << name << " would bleed across its edges";
        double ink = 0;
        int edgeInk = 0;
        for (int y = 0; y < tex->height; ++y)
            for (int x = 0; x < tex->width; ++x) {
                // Offset 3 in each pixel is alpha: at width 64, x 2, y 1 this reads byte (64 + 2)
                // * 4 + 3 = 267.
                std::uint8_t a = tex->rgba[(std::size_t(y) * tex->width + x) * 4 + 3];
                // Alpha counts as a fraction, so a soft edge pixel of 128 adds about half a pixel
                // of ink.
                ink += a / 255.0;
                bool edge = x == 0 || y == 0 || x == tex->width - 1 || y == tex->height - 1;
                if (edge && a > 0) ++edgeInk;
            }
        double share = ink / (tex->width * tex->height);
        EXPECT_GT(share, 0.08) << name << " is too faint to read";
        EXPECT_LT(share, 0.7) << name << " is a blob";
        EXPECT_EQ(edgeInk, 0) << name << " touches its border";
        // insert reports false when an equal byte vector is already in the set, so the failure
        // names the later of the two icons in the list.
        EXPECT_TRUE(seen.insert(tex->rgba).second) << name << " repeats another icon";
    }
}

}  // namespace

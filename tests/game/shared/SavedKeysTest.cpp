// Which names a rescue of a damaged store may keep.
#include <gtest/gtest.h>

#include <string>

#include "game/shared/SavedKeys.h"

TEST(SavedKeys, OnlyTheGamesOwnNamesAreKnown) {
    for (const char* k : {"Coins", "Level1", "Level20", "Bus4", "Bus1T", "B4T3", "B1Tyre2", "textureB3", "Language"})
        EXPECT_TRUE(game::keys::isKnown(k)) << k;
    const std::string damaged = std::string("\xff") + "oins";  // a flipped byte in "Coins"
    for (const char* k : {"", "coins", damaged.c_str(), "Level0", "Level21", "Bus5", "B5T1", "Coins "})
        EXPECT_FALSE(game::keys::isKnown(k)) << k;
}

// Which names a rescue of a damaged store may keep.
#include <gtest/gtest.h>

#include "game/shared/SavedKeys.h"

TEST(SavedKeys, OnlyTheGamesOwnNamesAreKnown) {
    for (const char* k : {"Coins", "Level1", "Level20", "Bus4", "Bus1T", "B4T3", "B1Tyre2", "textureB3", "Language"})
        EXPECT_TRUE(game::keys::isKnown(k)) << k;
    for (const char* k : {"", "coins", "\377oins", "Level0", "Level21", "Bus5", "B5T1", "Coins "})
        EXPECT_FALSE(game::keys::isKnown(k)) << k;
}

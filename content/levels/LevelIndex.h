// The level cards' index (content/levels/index.toml): each level's name and town with a hash
// of its file, so the menu shows its twenty cards without parsing twenty level files. A card
// whose file no longer matches its line, or an index that is missing or damaged, falls back to
// reading the level file itself; a level is always parsed in full when it loads.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/levels/LevelFile.h"

namespace content {

struct IndexEntry {
    std::string name;
    Town town = Town::Suburb;
    std::uint64_t hash = 0;  // of the level file's bytes
};
// By level number; level 0 and a level the index lacks are empty.
using LevelIndex = std::array<std::optional<IndexEntry>, 21>;

std::uint64_t levelFileHash(std::string_view bytes);

// The index of `levelsDir` as its levels read now; a level that fails to load is left out.
std::string levelIndexText(const std::string& levelsDir);

// Null, with the reason (file and line) in `error`, when the index is missing or damaged.
std::optional<LevelIndex> parseLevelIndex(std::string_view text, const std::string& source, std::string& error);
std::optional<LevelIndex> readLevelIndex(const std::string& levelsDir, std::string& error);

}  // namespace content

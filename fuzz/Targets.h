// What each fuzz target does with one input; the test suite replays kept inputs through the same calls.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Each returns normally for any bytes; a fault shows as a sanitizer report or an abort.
void levelFile(const std::uint8_t* data, std::size_t size);
void settingsFile(const std::uint8_t* data, std::size_t size);
// Parses an input script, plays it, records what it played and parses the record again.
void inputScript(const std::uint8_t* data, std::size_t size);
// Opens the bytes as a saved-progress file, writes to it and opens it again.
void prefsFile(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

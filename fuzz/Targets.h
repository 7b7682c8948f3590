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
// Reads the bytes as a compiled translation catalogue (.mo).
void catalogue(const std::uint8_t* data, std::size_t size);
// Stores the bytes as saved choices (volumes, steering, units, language, bus) and reads them back
// through the game's readers, which must keep every result in its range.
void storedChoices(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

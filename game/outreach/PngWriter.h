// PNG encoding of captured frames and writing them to disk.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Render.h"

namespace game {

// RGB, 8 bits per channel, no alpha. Empty when the image is empty or malformed.
std::vector<std::uint8_t> encodePng(const engine::PixelImage& image);

// Replaces any file of that name. False when nothing (or not everything) was written.
bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace game

// The one PNG encoder: captured frames for screenshots, sharing, tests and benchmarks.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Render.h"

namespace engine {

// RGB, 8 bits per channel, no alpha. Empty when the image is empty or malformed.
std::vector<std::uint8_t> encodePng(const PixelImage& image);

// Replaces any file of that name. False when nothing (or not everything) was written.
bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
inline bool writePng(const PixelImage& image, const std::filesystem::path& path) {
    return writeBytes(path, encodePng(image));
}

}  // namespace engine

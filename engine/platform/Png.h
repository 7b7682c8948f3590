// PNG files of captured frames (tests, benchmarks, screenshots).
#pragma once
#include <string>

#include "engine/render/Render.h"

namespace engine::platform {

bool writePng(const PixelImage& image, const std::string& path);

}  // namespace engine::platform

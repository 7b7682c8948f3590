// Glyphs from the system's DejaVu fonts through SDL2_ttf.
#pragma once
#include <memory>

#include "engine/render/GlyphSource.h"

namespace engine::platform {

std::unique_ptr<GlyphSource> openTtfGlyphs();

}  // namespace engine::platform

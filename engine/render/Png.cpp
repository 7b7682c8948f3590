/*
 * Encodes RGB pixels to PNG in memory and, as a separate step, writes bytes to disk. An empty
 * vector is the failure signal between the two: encodePng returns one for mismatched input or a
 * failed encode. writeBytes refuses it before opening the path, so a failed encode does not
 * truncate an existing file.
 */
#include "engine/render/Png.h"

#include <fstream>

// Kept inside this file: a library linked with the game may carry its own copy of the encoder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::vector<std::uint8_t> encodePng(const PixelImage& image) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return out;
    auto sink = [](void* ctx, void* data, int size) {
        auto& v = *static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* bytes = static_cast<std::uint8_t*>(data);
        v.insert(v.end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3))
        out.clear();
    return out;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // Closing flushes what is still buffered, so a full disk may show only in the stream state
    // read after it.
    return static_cast<bool>(f);
}

}  // namespace engine

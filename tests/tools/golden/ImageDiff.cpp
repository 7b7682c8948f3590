/*
 * Measures how far a rendered frame strays from its reference and gives a verdict, a summary line
 * and a picture of the differences. Files are decoded to plain RGB by readPng, and compare then
 * walks two such images byte by byte, so both sides must have the same layout. The stb_image code
 * is compiled in here with static linkage, which keeps its symbols from clashing with another copy
 * in the program.
 */
#include "ImageDiff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace golden {

Comparison compare(const engine::PixelImage& reference, const engine::PixelImage& actual, const Tolerance& tol) {
    Comparison c;
    char line[256];
    // The buffer sizes are compared too, because the loop below indexes both images with one
    // offset. On a mismatch it returns early with passed false and diff empty.
    c.sameSize = reference.width == actual.width && reference.height == actual.height &&
                 reference.rgb.size() == actual.rgb.size();
    if (!c.sameSize) {
        std::snprintf(line, sizeof line, "size differs: reference %dx%d, actual %dx%d", reference.width,
                      reference.height, actual.width, actual.height);
        c.summary = line;
        return c;
    }
    const std::size_t pixels = std::size_t(actual.width) * std::size_t(actual.height);
    // Starts as a copy of the actual image, so each pixel still holds its own colours when its
    // grey is worked out.
    c.diff = actual;
    double total = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worstHere = 0;
        for (int k = 0; k < 3; ++k) {
            int d = std::abs(int(reference.rgb[p * 3 + k]) - int(actual.rgb[p * 3 + k]));
            total += d;
            worstHere = std::max(worstHere, d);
        }
        c.worst = std::max(c.worst, worstHere);
        std::uint8_t* out = &c.diff.rgb[p * 3];
        // Strictly more: with a tolerance of 24, a channel off by 24 passes and one off by 25
        // turns the pixel red.
        if (worstHere > tol.channel) {
            ++c.differing;
            out[0] = 255, out[1] = 0, out[2] = 0;
        } else {
            // Faint grey keeps the picture readable behind the red.
            auto grey = std::uint8_t((out[0] + out[1] + out[2]) / 9 + 32);
            // The grey runs from 32 for black to 117 for white (765 / 9 + 32), so it always fits a
            // byte.
            out[0] = out[1] = out[2] = grey;
        }
    }
    c.share = pixels ? double(c.differing) / double(pixels) : 0.0;
    c.mean = pixels ? total / double(pixels * 3) : 0.0;
    // Both limits are inclusive and both must hold. A tint of 2 on every channel leaves no pixel
    // differing, yet its mean of 2.0 fails the default limit of 1.0.
    c.passed = c.share <= tol.differingShare && c.mean <= tol.meanError;
    std::snprintf(line, sizeof line,
                  "%lld of %zu pixels differ by more than %d (%.3f%%, allowed %.3f%%); mean error %.3f (allowed "
                  "%.3f); worst %d",
                  c.differing, pixels, tol.channel, c.share * 100, tol.differingShare * 100, c.mean, tol.meanError,
                  c.worst);
    c.summary = line;
    return c;
}

std::optional<engine::PixelImage> readPng(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds; channels receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = file.string() + ": cannot read as PNG (" + (why ? why : "unknown") + ")";
        return std::nullopt;
    }
    engine::PixelImage img;
    img.width = w;
    img.height = h;
    // The pixels are copied so that stb's buffer can be freed. Widening before multiplying avoids
    // int overflow.
    img.rgb.assign(data, data + std::size_t(w) * std::size_t(h) * 3);
    stbi_image_free(data);
    return img;
}

}  // namespace golden

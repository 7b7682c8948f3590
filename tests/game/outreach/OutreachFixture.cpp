/*
 * Swaps the engine's outward services for recorders before a test builds its scene: a fake
 * renderer, a URL opener that appends to a list and a share service that stores requests. The
 * constructor also makes a scratch folder, which the destructor deletes. The two free functions
 * make a frame with known pixels and read a PNG back, so tests can compare what went in with what
 * was written.
 */
#include "game/outreach/OutreachFixture.h"

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace outreach_test {

engine::PixelImage patternFrame(int width, int height, std::uint8_t blue) {
    engine::PixelImage img{width, height, {}};
    img.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Columns beyond 255 wrap, so x = 256 stores 0 again.
            img.rgb.push_back(static_cast<std::uint8_t>(x));
            img.rgb.push_back(static_cast<std::uint8_t>(y));
            img.rgb.push_back(blue);
        }
    return img;
}

std::optional<DecodedPng> readPng(const std::filesystem::path& file) {
    DecodedPng out;
    // The 3 forces RGB output, while channels still receives the count stored in the file, which
    // reveals an alpha channel.
    unsigned char* pixels = stbi_load(file.c_str(), &out.width, &out.height, &out.channels, 3);
    if (!pixels) return std::nullopt;
    out.rgb.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 3);
    stbi_image_free(pixels);
    return out;
}

OutreachFixture::OutreachFixture() {
    auto r = std::make_unique<FakeRenderer>();
    renderer = r.get();
    engine.setRenderBackend(std::move(r));
    engine.platform().openUrl = [this](const std::string& url) { opened.push_back(url); };
    game::Services::share = &shares;
    // The process id separates parallel runs, and the counter separates fixtures within one
    // process.
    static int counter = 0;
    scratch = std::filesystem::temp_directory_path() /
              ("qv-outreach-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(scratch);
}

OutreachFixture::~OutreachFixture() {
    // The global points at a member of this fixture, so it must be cleared before that member is
    // destroyed.
    game::Services::share = nullptr;
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(scratch, ec);
}

}  // namespace outreach_test

/*
 * Turns the finished frame into a shared picture within one coroutine: capture, crop, encode,
 * write to the data folder, then pass path and text to the share service. The busy flag is raised
 * for the whole run, so further presses meanwhile do nothing. A failed capture or write logs a
 * warning and ends the run.
 */
#include "game/outreach/inviteFriends.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/render/Png.h"
#include "game/services/AppPaths.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/services/share/ShareService.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// Clears the busy flag however the run ends: finished, failed, or stopped with its object.
struct ProcessingGuard {
    // Refers to the component's own field, so the guard must be destroyed before that component's
    // storage is.
    bool& flag;
    ~ProcessingGuard() { flag = false; }
};
}  // namespace

void inviteFriends::shareScreenshot() {
    if (isProcessing) return;
    startRoutine(captureScreenshot());
}

Routine inviteFriends::captureScreenshot() {
    isProcessing = true;
    // Built before the first suspension, so a run dropped while it waits still lowers the flag.
    ProcessingGuard guard{isProcessing};
    co_await engine::endOfFrame();

    std::optional<engine::PixelImage> frame = engine().renderer().capture();
    if (!frame) {
        engine::log::warn("share: this renderer cannot capture the screen");
        co_return;
    }
    int w = captureExtent(frame->width, valueX);
    int h = captureExtent(frame->height, valueY);
    auto png = engine::encodePng(cropFromBottomLeft(*frame, startX * static_cast<float>(frame->width),
                                                    startY * static_cast<float>(frame->height), w, h));
    std::filesystem::path path = std::filesystem::path(AppPaths::persistentDataPath) /
                                 fileName(clock ? clock() : localNow(), Culture::current());
    if (!engine::writeBytes(path, png)) {
        engine::log::warn("share: cannot write {}", path.string());
        co_return;
    }
    ShareService* service = Services::share;
    if (!service) co_return;  // no share mechanism here: the picture stays in the data folder
    std::error_code ec;
    // With an error code this reports failure instead of throwing, and the path as built is then
    // shared.
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    service->share({(ec ? path : full).string(), shareText(), kSubject, "image/png"}, scene());
}

int inviteFriends::captureExtent(int screenPixels, int value) {
    // Multiplied in 64 bits so the product cannot overflow int: 1080 × 3333 / 10000 gives 359.
    return static_cast<int>(static_cast<std::int64_t>(screenPixels) * value / 10000);
}

engine::PixelImage inviteFriends::cropFromBottomLeft(const engine::PixelImage& frame, float x, float y, int w, int h) {
    engine::PixelImage out;
    // Must come before the casts to size_t, which would turn a negative size into a huge one.
    if (w <= 0 || h <= 0) return out;
    out.width = w;
    out.height = h;
    out.rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    // Floor, not a plain cast, so -0.5 becomes column -1 instead of 0.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    // With a frame 100 high, y0 = 10 and h = 20, output rows 0 to 19 read frame rows 70 to 89.
    for (int row = 0; row < h; ++row) {
        // Output row 0 is the rectangle's top edge, screen row y0 + h - 1 counted from the bottom.
        int srcRow = frame.height - 1 - (y0 + h - 1 - row);
        if (srcRow < 0 || srcRow >= frame.height) continue;
        for (int col = 0; col < w; ++col) {
            int srcCol = x0 + col;
            if (srcCol < 0 || srcCol >= frame.width) continue;
            const auto* src = &frame.rgb[(static_cast<std::size_t>(srcRow) * frame.width + srcCol) * 3];
            auto* dst = &out.rgb[(static_cast<std::size_t>(row) * w + col) * 3];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return out;
}

std::string inviteFriends::fileName(const std::tm& t, const Culture& culture) {
    return formatDateTime(t, "image", culture) + ".png";
}

std::string inviteFriends::shareText() {
    return "Come, Compete with me and Beat my High Score \nQuorvant\n" + settings().storeLink;
}

}  // namespace game

#include "game/outreach/TakeScreenshot.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Png.h"

namespace game {

void TakeScreenshot::update() {
    if (!input().keyDown(engine::Key::F9)) return;
    // Relative names, so they live in the working directory; a new component skips the ones on disk.
    std::string name;
    std::error_code ec;
    do {
        ++screenshotCount;
        name = "screenshot" + std::to_string(screenshotCount) + ".png";
    } while (std::filesystem::exists(name, ec));
    startRoutine(saveAtEndOfFrame(name));
}

Routine TakeScreenshot::saveAtEndOfFrame(std::string name) {
    co_await engine::endOfFrame();
    std::optional<engine::PixelImage> frame = engine().renderer().capture();
    if (!frame) {
        engine::log::warn("screenshot: this renderer cannot capture the screen");
        co_return;
    }
    if (!engine::writePng(*frame, name)) engine::log::warn("screenshot: cannot write {}", name);
}

}  // namespace game

/*
 * Handles a share on the desktop by keeping a copy of the picture, recording the request and
 * showing a toast. keep() goes first, and when it returns an empty path share() ends with nothing
 * recorded.
 */
#include "game/platform/DesktopShare.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/platform/ShareToast.h"

namespace game {

namespace fs = std::filesystem;

DesktopShare::DesktopShare(fs::path outbox, fs::path logFile)
    : outbox_(std::move(outbox)), logFile_(std::move(logFile)) {}

fs::path DesktopShare::keep(const fs::path& picture) const {
    // Without an outbox the picture stays where it is and its own path is reported.
    if (outbox_.empty()) return picture;
    std::error_code ec;
    fs::create_directories(outbox_, ec);
    fs::path target = outbox_ / picture.filename();
    // A taken name gets a number from 2 up, so shot.png is followed by shot-2.png and earlier
    // copies are not overwritten.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = outbox_ / (picture.stem().string() + "-" + std::to_string(n) + picture.extension().string());
    if (!fs::copy_file(picture, target, ec)) {
        std::fprintf(stderr, "quorvant: share: cannot copy %s to %s: %s\n", picture.c_str(), target.c_str(),
                     ec.message().c_str());
        return {};
    }
    return target;
}

bool DesktopShare::share(const ShareRequest& request, engine::Scene& scene) {
    fs::path saved = keep(request.filePath);
    if (saved.empty()) return false;
    Sent s{share_names::kActionSend,
           request.mimeType,
           {{share_names::kExtraStream, saved.string()},
            {share_names::kExtraText, request.text},
            {share_names::kExtraSubject, request.subject}}};
    if (!logFile_.empty()) {
        std::ofstream log(logFile_, std::ios::app);
        log << nlohmann::json{{"action", s.action}, {"type", s.type}, {"extras", s.extras}}.dump() << '\n';
        // A log failure is printed but does not fail the share.
        if (!log) std::fprintf(stderr, "quorvant: share: cannot append to %s\n", logFile_.c_str());
    }
    sent_.push_back(std::move(s));
    ShareToast::post(scene, "Picture saved to " + saved.string(), toastSeconds);
    return true;
}

}  // namespace game

/*
 * Shares a picture by copying it to an outbox folder, describing it as an action with extras for
 * an optional log and for sent_, and posting a toast with the saved path. When keep() yields no
 * path, share() returns false before anything is logged, recorded or shown. A log that cannot be
 * written costs only a warning.
 */
#include "game/services/share/DesktopShare.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/share/ShareToast.h"
#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

DesktopShare::DesktopShare(fs::path outbox, fs::path logFile)
    : outbox_(std::move(outbox)), logFile_(std::move(logFile)) {}

fs::path DesktopShare::keep(const fs::path& picture) const {
    // Without an outbox nothing is copied and the original path is used.
    if (outbox_.empty()) return picture;
    std::error_code ec;
    fs::create_directories(outbox_, ec);
    fs::path target = outbox_ / picture.filename();
    // Looks for a free name so that earlier pictures stay: with bus.png and bus-2.png present, the
    // copy becomes bus-3.png.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = outbox_ / (picture.stem().string() + "-" + std::to_string(n) + picture.extension().string());
    if (!fs::copy_file(picture, target, ec)) {
        engine::log::warn("share: cannot copy {} to {}: {}", picture.string(), target.string(), ec.message());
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
        if (!log) engine::log::warn("share: cannot append to {}", logFile_.string());
    }
    // Moved only now, because the log line above still reads s.
    sent_.push_back(std::move(s));
    ShareToast::post(scene, "Picture saved to " + saved.string(), toastSeconds);
    return true;
}

}  // namespace game

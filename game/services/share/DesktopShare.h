// Sharing on a desktop, which has no share sheet: the picture is kept where the player can find
// it, a notice says where, and the request that a phone would have received is recorded.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/services/share/ShareService.h"

namespace game {

class DesktopShare final : public ShareService {
public:
    struct Sent {
        std::string action;
        std::string type;
        std::map<std::string, std::string> extras;  // the stream extra holds the saved file's path
    };

    // Pictures are copied into `outbox` (created when missing) under a name no earlier copy has,
    // since the data folder reuses its names every hour; an empty outbox leaves them where they
    // are. Each request is appended to `logFile` as one JSON line when a log is given.
    explicit DesktopShare(std::filesystem::path outbox = {}, std::filesystem::path logFile = {});

    bool share(const ShareRequest& request, engine::Scene& scene) override;

    const std::vector<Sent>& sent() const { return sent_; }
    double toastSeconds = 4.0;

private:
    std::filesystem::path keep(const std::filesystem::path& picture) const;
    std::filesystem::path outbox_;
    std::filesystem::path logFile_;
    std::vector<Sent> sent_;
};

}  // namespace game

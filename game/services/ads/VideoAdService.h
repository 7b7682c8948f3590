// The video-advert service: network videos and rewarded videos by placement, with a show result.
#pragma once
#include <functional>
#include <string>

namespace game {

namespace placements {
inline constexpr const char* video = "video";                  // a network video, no reward
inline constexpr const char* rewardedVideo = "rewardedVideo";  // double coins, respawn
}  // namespace placements

// The numbers are the service's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    // Called once when the shown video ends; empty: nobody is told.
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement, const ShowOptions& options = {}) = 0;
};

// Whether the installed service has a rewarded video ready; false without a service.
bool rewardedVideoReady();
// Sees each answer of rewardedVideoReady() and may change it: a replay hears what its attempt heard.
inline std::function<bool(bool)> rewardedReadyFilter;

}  // namespace game

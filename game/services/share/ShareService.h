// Handing a picture to the system's share mechanism, so the player picks an app to send it with.
#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct ShareRequest {
    std::string filePath;  // absolute or data-folder path of the PNG, already written
    std::string text;
    std::string subject;
    std::string mimeType = "image/png";
};

// The fixed names of a send request as the share mechanism knows them.
namespace share_names {
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kExtraStream = "android.intent.extra.STREAM";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";
inline constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
}  // namespace share_names

class ShareService {
public:
    virtual ~ShareService() = default;
    // False when the request did not reach the share mechanism; nothing is shown to the player
    // either way, the caller only needs it to tidy up. `scene` is the scene asking, for services
    // that show something in it.
    virtual bool share(const ShareRequest& request, engine::Scene& scene) = 0;
};

}  // namespace game

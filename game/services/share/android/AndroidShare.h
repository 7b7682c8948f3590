// Hands a picture to Android's share sheet over JNI: the one place the game speaks Java.
#pragma once
#include <jni.h>

#include <string>

#include "game/services/share/ShareService.h"

namespace game {

// What the app's Android glue supplies to the bridge.
class AndroidHost {
public:
    virtual ~AndroidHost() = default;
    // An environment attached to the calling thread (the engine's main loop).
    virtual JNIEnv* env() = 0;
    // The current activity; the bridge neither keeps nor deletes the reference.
    virtual jobject activity() = 0;
};

class AndroidShare final : public ShareService {
public:
    // `authority` is the file provider's, as declared in the app's manifest; empty means
    // "<package name>.fileprovider". The provider's paths must cover the data folder.
    explicit AndroidShare(AndroidHost& host, std::string authority = {});

    bool share(const ShareRequest& request, engine::Scene& scene) override;

    // The step that failed in the last request, empty when it went through.
    const std::string& lastError() const { return lastError_; }

private:
    bool send(JNIEnv* env, jobject activity, const ShareRequest& request);
    AndroidHost& host_;
    std::string authority_;
    std::string lastError_;
};

}  // namespace game

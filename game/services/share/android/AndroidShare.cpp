/*
 * Builds an Android send intent through JNI and starts it from the host's activity. share() clears
 * the last error, obtains the environment and activity, opens a frame for local references and
 * hands over to send(). That works in order through the action, the picture's content address, the
 * extras, the type and the read permission, then launches. Most Java calls go through Jni, which
 * answers a failure with null or false and writes the step's name into lastError_, so send() can
 * stop there and share() can log it.
 */
#include "game/services/share/android/AndroidShare.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace game {

namespace {

// JNI calls that turn a pending Java exception or a null result into a named failed step, so
// one refusal stops the request and leaves the environment clean for the next call.
class Jni {
public:
    // The error string belongs to the caller and must be empty at the start, since fail() writes
    // only into an empty one.
    Jni(JNIEnv* env, std::string& error) : env_(env), error_(error) {}

    // The exception test comes before the null test because a pending exception has to be cleared
    // before almost any other JNI call may be made.
    template <class T>
    T need(T value, const char* step) {
        if (threw(step)) return nullptr;
        if (!value) fail(step);
        return value;
    }

    jstring string(const std::string& s) { return need(env_->NewStringUTF(s.c_str()), "string"); }

    jobject staticString(jclass cls, const char* field) {
        jfieldID id = need(env_->GetStaticFieldID(cls, field, "Ljava/lang/String;"), field);
        return id ? need(env_->GetStaticObjectField(cls, id), field) : nullptr;
    }

    // A null result counts as a failure, so this suits only methods that return an object on
    // success. The intent setters qualify, as each returns the intent itself.
    template <class... Args>
    jobject call(jobject obj, const char* method, const char* signature, Args... args) {
        jmethodID id = method_(obj, method, signature);
        return id ? need(env_->CallObjectMethod(obj, id, args...), method) : nullptr;
    }

    // With no result to test, an exception is the only sign of failure here.
    template <class... Args>
    bool callVoid(jobject obj, const char* method, const char* signature, Args... args) {
        jmethodID id = method_(obj, method, signature);
        if (!id) return false;
        env_->CallVoidMethod(obj, id, args...);
        return !threw(method);
    }

    template <class... Args>
    jobject callStatic(jclass cls, const char* method, const char* signature, Args... args) {
        jmethodID id = need(env_->GetStaticMethodID(cls, method, signature), method);
        return id ? need(env_->CallStaticObjectMethod(cls, id, args...), method) : nullptr;
    }

    // JNI looks constructors up under the name <init>, and their signature always ends in V.
    template <class... Args>
    jobject construct(jclass cls, const char* signature, Args... args) {
        jmethodID id = need(env_->GetMethodID(cls, "<init>", signature), "constructor");
        return id ? need(env_->NewObject(cls, id, args...), "constructor") : nullptr;
    }

    // Copies the characters before releasing them, because the pointer is invalid afterwards. A
    // null string gives an empty result.
    std::string text(jobject s) {
        const char* chars = s ? env_->GetStringUTFChars(static_cast<jstring>(s), nullptr) : nullptr;
        if (!chars) return {};
        std::string out = chars;
        env_->ReleaseStringUTFChars(static_cast<jstring>(s), chars);
        return out;
    }

private:
    bool threw(const char* step) {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionClear();
        fail(step);
        return true;
    }
    // The first failure stays, so a later one cannot hide where the trouble began.
    void fail(const char* step) {
        if (error_.empty()) error_ = step;
    }
    // Looks the method up on the object's runtime class, which also finds inherited methods such
    // as the activity's getPackageName.
    jmethodID method_(jobject obj, const char* method, const char* signature) {
        jclass cls = env_->GetObjectClass(obj);
        return need(env_->GetMethodID(cls, method, signature), method);
    }
    JNIEnv* env_;
    std::string& error_;
};

}  // namespace

AndroidShare::AndroidShare(AndroidHost& host, std::string authority) : host_(host), authority_(std::move(authority)) {}

bool AndroidShare::share(const ShareRequest& request, engine::Scene&) {
    lastError_.clear();
    JNIEnv* env = host_.env();
    jobject activity = env ? host_.activity() : nullptr;
    if (!activity) {
        lastError_ = "no activity";
        return false;
    }
    // Every local reference of this request goes when the frame is popped.
    if (env->PushLocalFrame(64) != 0) {
        // A failed push leaves an OutOfMemoryError pending, and there is no frame to pop.
        env->ExceptionClear();
        lastError_ = "local frame";
        return false;
    }
    // send() has many early returns, so the frame is pushed and popped out here, where each of
    // them passes. Null is given to the pop because no reference has to outlive the frame.
    bool sent = send(env, activity, request);
    env->PopLocalFrame(nullptr);
    if (!sent) engine::log::warn("share: {} failed", lastError_);
    return sent;
}

bool AndroidShare::send(JNIEnv* env, jobject activity, const ShareRequest& request) {
    Jni j(env, lastError_);
    jclass intentClass = j.need(env->FindClass("android/content/Intent"), "Intent class");
    if (!intentClass) return false;
    jobject intent = j.construct(intentClass, "()V");
    if (!intent) return false;
    jobject action = j.staticString(intentClass, "ACTION_SEND");
    if (!action || !j.call(intent, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;", action)) return false;

    // Android refuses file:// addresses in a share: the receiving app gets a content address
    // from the app's file provider instead, and read permission for it (flag below).
    jobject loader = j.call(activity, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!loader) return false;
    // The provider class ships with the app rather than the platform, and FindClass on a native
    // thread may see only system classes, hence the activity's own loader. loadClass takes dots in
    // the name where FindClass takes slashes.
    jstring providerName = j.string("androidx.core.content.FileProvider");
    auto provider = static_cast<jclass>(
        providerName ? j.call(loader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;", providerName) : nullptr);
    if (!provider) return false;
    std::string authority = authority_;
    // A package named com.example.game gives com.example.game.fileprovider.
    if (authority.empty()) {
        jobject package = j.call(activity, "getPackageName", "()Ljava/lang/String;");
        if (!package) return false;
        authority = j.text(package) + ".fileprovider";
    }
    // From here each step runs only if the one before gave a value, so one null falls through to
    // the single test of the address below. getUriForFile throws when the file lies outside the
    // paths the provider declares, which ends the request under that method's name.
    jclass fileClass = j.need(env->FindClass("java/io/File"), "File class");
    jstring path = fileClass ? j.string(request.filePath) : nullptr;
    jobject file = path ? j.construct(fileClass, "(Ljava/lang/String;)V", path) : nullptr;
    jstring authorityString = file ? j.string(authority) : nullptr;
    jobject address = authorityString ? j.callStatic(provider, "getUriForFile",
                                                     "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)"
                                                     "Landroid/net/Uri;",
                                                     activity, authorityString, file)
                                      : nullptr;
    if (!address) return false;

    jobject extraStream = j.staticString(intentClass, "EXTRA_STREAM");
    if (!extraStream ||
        !j.call(intent, "putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;", extraStream,
                address))
        return false;
    const std::pair<const char*, const std::string*> texts[] = {{"EXTRA_TEXT", &request.text},
                                                                {"EXTRA_SUBJECT", &request.subject}};
    // Empty texts are still added, as empty extras: an empty string makes a valid jstring, not a
    // null.
    for (const auto& [field, value] : texts) {
        jobject key = j.staticString(intentClass, field);
        jstring s = key ? j.string(*value) : nullptr;
        if (!s || !j.call(intent, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;", key, s))
            return false;
    }
    jstring type = j.string(request.mimeType);
    if (!type || !j.call(intent, "setType", "(Ljava/lang/String;)Landroid/content/Intent;", type)) return false;
    jfieldID grantId = j.need(env->GetStaticFieldID(intentClass, "FLAG_GRANT_READ_URI_PERMISSION", "I"),
                              "FLAG_GRANT_READ_URI_PERMISSION");
    if (!grantId) return false;
    // The flag is a plain int, for which need() has no use, so the check is made on the field's id
    // beforehand.
    jint grant = env->GetStaticIntField(intentClass, grantId);
    if (!j.call(intent, "addFlags", "(I)Landroid/content/Intent;", grant)) return false;

    // True means only that the launch raised no exception; whether the player then sends the
    // picture is not known here.
    return j.callVoid(activity, "startActivity", "(Landroid/content/Intent;)V", intent);
}

}  // namespace game

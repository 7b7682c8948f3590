// The share bridge against a desktop JVM and stand-in platform classes that record what they get.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/services/share/android/AndroidShare.h"

namespace {

// Starts the JVM on the first call and hands back the same environment afterwards. A failed start
// is kept too, so later calls return null without trying again. A JNIEnv belongs to one thread, so
// the tests must stay on the thread that made the first call.
JNIEnv* jvm() {
    // One JVM per process: JNI cannot create a second one after the first is gone.
    static JNIEnv* env = [] {
        // The macro must be a string literal, since it is joined to the option at compile time.
        // JavaVMOption takes a non-const char pointer, which a std::string can supply and a
        // literal can't.
        static std::string classPath = "-Djava.class.path=" QV_STANDIN_CLASSES;
        // This option cuts down the JVM's use of operating system signals, leaving them to the
        // test process.
        static std::string noSignals = "-Xrs";
        JavaVMOption options[] = {{classPath.data(), nullptr}, {noSignals.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* e = nullptr;
        return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) == JNI_OK ? e : nullptr;
    }();
    return env;
}

// The least a bridge needs: the shared environment and whichever activity the test supplies, which
// may be null. The activity is a plain local reference; it stays valid because no native method
// returns to Java here and frees it.
class Host : public game::AndroidHost {
public:
    explicit Host(jobject activity) : activity_(activity) {}
    JNIEnv* env() override { return jvm(); }
    jobject activity() override { return activity_; }

private:
    jobject activity_;
};

class AndroidShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = jvm();
        ASSERT_NE(env, nullptr) << "no JVM";
        calls = env->FindClass("qvtest/Calls");
        ASSERT_NE(calls, nullptr);
        // The JVM outlives each test and so do its static fields. Without this the log of one test
        // would begin with the calls of the test before it.
        env->CallStaticVoidMethod(calls, env->GetStaticMethodID(calls, "clear", "()V"));
        engine.registerScene("Test", [](engine::Scene&) {});
        engine.loadSceneNow("Test");
    }

    jobject makeActivity(bool noShareApp) {
        // The signature below reads as two Strings and a boolean (Z), with the V that JNI requires
        // of constructors. The strings are the package name, from which the default authority is
        // built, and the files folder.
        jclass cls = env->FindClass("qvtest/RecordingActivity");
        jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;Ljava/lang/String;Z)V");
        return env->NewObject(cls, ctor, env->NewStringUTF("org.quorvant.game"), env->NewStringUTF(filesDir.c_str()),
                              static_cast<jboolean>(noShareApp));
    }

    std::string str(jobject s) {
        // A missing Java string becomes visible text, so an absent extra shows up as a mismatch
        // instead of a crash.
        if (!s) return "<null>";
        const char* c = env->GetStringUTFChars(static_cast<jstring>(s), nullptr);
        // The characters are copied before the release, after which the pointer is no longer
        // valid.
        std::string out = c;
        env->ReleaseStringUTFChars(static_cast<jstring>(s), c);
        return out;
    }
    std::string callString(jobject obj, const char* method) {
        return str(
            env->CallObjectMethod(obj, env->GetMethodID(env->GetObjectClass(obj), method, "()Ljava/lang/String;")));
    }
    std::string extra(jobject intent, const char* name) {
        jmethodID m =
            env->GetMethodID(env->GetObjectClass(intent), "getStringExtra", "(Ljava/lang/String;)Ljava/lang/String;");
        return str(env->CallObjectMethod(intent, m, env->NewStringUTF(name)));
    }
    // The signature is the JNI type descriptor of an object field, such as
    // Landroid/content/Intent; with its semicolon. An int field needs another JNI call, which is
    // why startCount has its own helper.
    jobject field(jobject obj, const char* name, const char* sig) {
        return env->GetObjectField(obj, env->GetFieldID(env->GetObjectClass(obj), name, sig));
    }
    int startCount(jobject activity) {
        return env->GetIntField(activity, env->GetFieldID(env->GetObjectClass(activity), "startCount", "I"));
    }
    std::string log() {
        return str(env->CallStaticObjectMethod(calls, env->GetStaticMethodID(calls, "dump", "()Ljava/lang/String;")));
    }

    game::ShareRequest request(const std::string& path) {
        // The text has a space before a line break and several lines, so it also shows that extras
        // arrive unaltered.
        return {path, "Come, Compete with me and Beat my High Score \nQuorvant\nhttps://example.org/q",
                "Can you do that?", "image/png"};
    }

    JNIEnv* env = nullptr;
    jclass calls = nullptr;
    // The activity is built with this folder and the accepted request paths start with it. A path
    // outside it is what makes the provider refuse.
    std::string filesDir = "/data/user/0/org.quorvant.game/files";
    engine::Engine engine{{.headless = true}};
};

TEST_F(AndroidShareTest, SendsTheImageThroughTheShareSheetWithAContentAddress) {
    jobject activity = makeActivity(false);
    Host host(activity);
    game::AndroidShare bridge(host);
    ASSERT_TRUE(bridge.share(request(filesDir + "/i7aA.D.e.png"), engine.scene())) << bridge.lastError();
    EXPECT_EQ(bridge.lastError(), "");

    EXPECT_EQ(log(),
              "Intent()\n"
              "setAction android.intent.action.SEND\n"
              "getUriForFile org.quorvant.game.fileprovider\n"
              "Uri.parse content://org.quorvant.game.fileprovider/files/i7aA.D.e.png\n"
              "putExtra android.intent.extra.STREAM content://org.quorvant.game.fileprovider/files/i7aA.D.e.png\n"
              "putExtra android.intent.extra.TEXT\n"
              "putExtra android.intent.extra.SUBJECT\n"
              "setType image/png\n"
              "addFlags 1\n"
              "startActivity");
    // Checked before lastStarted is read, because that field means something only after a start.
    ASSERT_EQ(startCount(activity), 1);
    jobject intent = field(activity, "lastStarted", "Landroid/content/Intent;");
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(callString(intent, "getAction"), "android.intent.action.SEND");
    EXPECT_EQ(callString(intent, "getType"), "image/png");
    EXPECT_EQ(callString(intent, "getStreamText"), "content://org.quorvant.game.fileprovider/files/i7aA.D.e.png");
    EXPECT_EQ(extra(intent, "android.intent.extra.TEXT"),
              "Come, Compete with me and Beat my High Score \nQuorvant\nhttps://example.org/q");
    EXPECT_EQ(extra(intent, "android.intent.extra.SUBJECT"), "Can you do that?");
    // The bit with value 1 is Android's grant of read access to the address. Masking it lets other
    // flags be present.
    jint flags = env->CallIntMethod(intent, env->GetMethodID(env->GetObjectClass(intent), "getFlags", "()I"));
    EXPECT_EQ(flags & 1, 1) << "the receiving app needs read permission for the address";
}

TEST_F(AndroidShareTest, ConfiguredAuthorityIsUsed) {
    Host host(makeActivity(false));
    game::AndroidShare bridge(host, "org.quorvant.files");
    ASSERT_TRUE(bridge.share(request(filesDir + "/a.png"), engine.scene()));
    // The line break in the search makes the authority match to its end, so a longer name that
    // merely starts this way would not pass.
    EXPECT_NE(log().find("getUriForFile org.quorvant.files\n"), std::string::npos);
}

// A refusal at any step ends the request cleanly: false, no Java exception left pending, and a
// later request still works.
TEST_F(AndroidShareTest, RefusalsFailCleanly) {
    // failedStep is the text lastError must give, and starts is how many launches the activity may
    // have counted, which is none even when startActivity itself is what refuses.
    struct Case {
        const char* what;
        bool noShareApp;
        std::string path;
        const char* failedStep;
        int starts;
    };
    const Case cases[] = {
        {"file outside the provider's folders", false, "/sdcard/elsewhere/a.png", "getUriForFile", 0},
        {"no app takes the share", true, filesDir + "/a.png", "startActivity", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new activity and bridge for each case keep the counts apart, but the environment is
        // shared, so an exception left behind by one case would reach the next.
        jobject activity = makeActivity(c.noShareApp);
        Host host(activity);
        game::AndroidShare bridge(host);
        EXPECT_FALSE(bridge.share(request(c.path), engine.scene()));
        EXPECT_EQ(bridge.lastError(), c.failedStep);
        // This comes before startCount, since most JNI calls are not allowed while a Java
        // exception is pending.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(startCount(activity), c.starts);
    }
    // Runs on the same environment right after both refusals, which shows that neither left it
    // unusable.
    Host host(makeActivity(false));
    game::AndroidShare bridge(host);
    EXPECT_TRUE(bridge.share(request(filesDir + "/a.png"), engine.scene()));
}

TEST_F(AndroidShareTest, NoActivityIsAFailureNotACrash) {
    // The bridge has to notice the null before it asks JNI about the object. Its error is then a
    // message of its own, not the name of a failed step.
    Host host(nullptr);
    game::AndroidShare bridge(host);
    EXPECT_FALSE(bridge.share(request(filesDir + "/a.png"), engine.scene()));
    EXPECT_EQ(bridge.lastError(), "no activity");
}

}  // namespace

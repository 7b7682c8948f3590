// Sharing on a desktop: the picture is kept, the player is told where, the request is recorded.
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/outreach/OutreachFixture.h"
#include "game/outreach/inviteFriends.h"
#include "game/services/AppPaths.h"
#include "game/services/share/DesktopShare.h"
#include "game/services/share/ShareToast.h"

namespace {

using namespace outreach_test;
namespace fs = std::filesystem;

// Each test starts from an empty scene and a small picture file under the scratch folder. The
// outbox and the log are only paths here, so a test that passes them also relies on the share to
// write there.
class DesktopShareTest : public OutreachFixture {
protected:
    // The path members below already have their values when this body runs. The nine bytes written
    // are plain text, not a real PNG, so the tests that use this picture pass only as long as
    // sharing doesn't decode it.
    DesktopShareTest() {
        build([](engine::Scene&) {});
        fs::create_directories(scratch / "data");
        std::ofstream(picture, std::ios::binary) << "png bytes";
    }
    game::ShareRequest request() const { return {picture.string(), "Come and play", "Can you do that?", "image/png"}; }
    // Gives an empty string both when there is no toast and when the toast has no label, so
    // comparing with the full text covers all three failures without a null check.
    std::string toastText() {
        auto* toast = scene().findFirst<game::ShareToast>();
        return toast && toast->label ? toast->label->text : "";
    }
    std::vector<game::ShareToast*> toasts() {
        std::vector<game::ShareToast*> all;
        scene().findAll(all);
        return all;
    }

    fs::path picture = scratch / "data" / "i7aA.D.e.png";
    fs::path outbox = scratch / "Pictures";
    fs::path log = scratch / "shares.jsonl";
};

TEST_F(DesktopShareTest, KeepsThePictureSaysWhereAndRecordsTheRequest) {
    game::DesktopShare share(outbox, log);
    ASSERT_TRUE(share.share(request(), scene()));
    fs::path kept = outbox / "i7aA.D.e.png";
    EXPECT_TRUE(fs::exists(kept));
    // The notice names the copy in the outbox, not the source under data.
    EXPECT_EQ(toastText(), "Picture saved to " + kept.string());

    ASSERT_EQ(share.sent().size(), 1u);
    const auto& sent = share.sent()[0];
    EXPECT_EQ(sent.action, "android.intent.action.SEND");
    EXPECT_EQ(sent.type, "image/png");
    EXPECT_EQ(sent.extras.at("android.intent.extra.STREAM"), kept.string());
    EXPECT_EQ(sent.extras.at("android.intent.extra.TEXT"), "Come and play");
    EXPECT_EQ(sent.extras.at("android.intent.extra.SUBJECT"), "Can you do that?");
    std::ifstream in(log);
    std::string line;
    // The log holds one JSON object per line, so a single getline yields a complete document to
    // parse.
    ASSERT_TRUE(std::getline(in, line));
    auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["action"], sent.action);
    EXPECT_EQ(json["extras"]["android.intent.extra.STREAM"], kept.string());

    // The notice goes by itself, on real time, so a paused game loses it too.
    engine.time().timeScale = 0.0;
    // Sixty frames count as one second: a notice of 3 seconds would get 3 * 60 + 2 = 182 frames.
    // The two extra frames cover the fraction the cast drops and the removal itself.
    frames(static_cast<int>(share.toastSeconds * 60) + 2);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(DesktopShareTest, RepeatedNameKeepsBothPicturesAndOneNotice) {
    game::DesktopShare share(outbox);
    ASSERT_TRUE(share.share(request(), scene()));
    frames(1);
    ASSERT_TRUE(share.share(request(), scene()));
    frames(1);
    EXPECT_TRUE(fs::exists(outbox / "i7aA.D.e.png"));
    // The number goes before the last dot only, though the name has others: i7aA.D.e.png becomes
    // i7aA.D.e-2.png and keeps its type.
    EXPECT_TRUE(fs::exists(outbox / "i7aA.D.e-2.png"));
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toastText(), "Picture saved to " + (outbox / "i7aA.D.e-2.png").string());
}

TEST_F(DesktopShareTest, MissingPictureIsRefusedQuietly) {
    game::DesktopShare share(outbox);
    // The request still carries the path, so the refusal comes from the file being gone. It must
    // leave neither a record nor a notice behind.
    fs::remove(picture);
    EXPECT_FALSE(share.share(request(), scene()));
    EXPECT_TRUE(share.sent().empty());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(DesktopShareTest, WithoutAnOutboxThePictureStaysPut) {
    game::DesktopShare share;
    ASSERT_TRUE(share.share(request(), scene()));
    // With no outbox nothing is copied, and the notice names the source file itself.
    EXPECT_EQ(toastText(), "Picture saved to " + picture.string());
}

TEST_F(DesktopShareTest, ShareButtonInTheRunningGameEndsWithTheNoticeOnScreen) {
    game::DesktopShare share(outbox);
    game::Services::share = &share;
    game::AppPaths::persistentDataPath = (scratch / "data").string();
    // A real 8 by 6 frame is needed here, since the test ends by decoding the shared file as a
    // PNG.
    renderer->frame = patternFrame(8, 6);
    build([](engine::Scene& s) {
        auto& c = s.create("Share").addComponent<game::inviteFriends>();
        c.valueX = c.valueY = 10000;
    });
    frames(1);
    scene().findFirst<game::inviteFriends>()->shareScreenshot();
    frames(2);
    ASSERT_EQ(share.sent().size(), 1u);
    auto* toast = scene().findFirst<game::ShareToast>();
    // This stops the test on null, because the lines below dereference the toast.
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->started()) << "the notice is live in the scene";
    EXPECT_EQ(toast->label->text, "Picture saved to " + share.sent()[0].extras.at("android.intent.extra.STREAM"));
    EXPECT_TRUE(readPng(share.sent()[0].extras.at("android.intent.extra.STREAM")));
}

}  // namespace

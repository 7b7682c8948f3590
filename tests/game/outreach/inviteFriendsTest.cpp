// Sharing a picture: the captured rectangle, the file it lands in, the request, and busy handling.
#include <cstdlib>
#include <fstream>

#include "game/outreach/OutreachFixture.h"
#include "game/outreach/inviteFriends.h"
#include "game/services/AppPaths.h"
#include "game/services/settings/Settings.h"

namespace {

using namespace outreach_test;
using game::inviteFriends;

// Builds a local time on a fixed day, so only hour and minute vary. The C structure counts years
// from 1900 and months from zero.
std::tm at(int hour, int minute) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 12;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Fixes everything a shared picture depends on: locale, data folder, captured frame and clock.
class InviteFriendsTest : public OutreachFixture {
protected:
    InviteFriendsTest() {
        // The environment belongs to the whole process, so the old value is kept for the
        // destructor. An empty optional records that the variable was not set, which is restored
        // by unsetting it and not by storing an empty string.
        if (const char* v = std::getenv("LC_ALL")) savedLcAll = v;
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        game::AppPaths::persistentDataPath = scratch.string();
        renderer->frame = patternFrame(8, 6);
    }
    ~InviteFriendsTest() override {
        if (savedLcAll) setenv("LC_ALL", savedLcAll->c_str(), 1);
        else unsetenv("LC_ALL");
    }

    // The start is a fraction of the screen, while the size is in ten-thousandths of it: 5000 on a
    // width of 1080 gives 540. The defaults therefore take the whole screen.
    inviteFriends& makeInvite(float startX = 0, float startY = 0, int valueX = 10000, int valueY = 10000) {
        build([&](engine::Scene& s) {
            auto& c = s.create("Share").addComponent<inviteFriends>();
            c.startX = startX;
            c.startY = startY;
            c.valueX = valueX;
            c.valueY = valueY;
            // Reads the fixture's time at each call, so a test can change it after the scene is
            // built.
            c.clock = [this] { return now; };
        });
        frames(1);
        return *scene().findFirst<inviteFriends>();
    }
    // Taps the button and lets the frame end, as a tap in the running game would.
    void tapAndFinishFrame(inviteFriends& c) {
        // The tap only starts a routine; the capture, the file and the share request come as the
        // frame ends, so nothing can be checked before the next line.
        c.shareScreenshot();
        frames(1);
    }

    std::tm now = at(14, 7);
    std::optional<std::string> savedLcAll;
};

TEST_F(InviteFriendsTest, CapturedRectangleSizeAndPlace) {
    struct Case {
        int screenW, screenH;
        float startX, startY;
        int valueX, valueY;
        int w, h;
        int srcX, srcY;  // frame pixel (from the top) expected at the picture's top-left
    };
    // Rows of the frame count from the top but startY counts from the bottom. In the last case the
    // picture is 3 high and starts at 0, so its top row is 6 - 0 - 3 = 3; its left column is 0.25
    // * 8 = 2.
    const Case cases[] = {
        {8, 6, 0.0f, 0.0f, 10000, 10000, 8, 6, 0, 0},      // whole screen
        {1080, 4, 0.0f, 0.0f, 5000, 10000, 540, 4, 0, 0},  // half of 1080
        {1081, 4, 0.0f, 0.0f, 5000, 10000, 540, 4, 0, 0},  // 540.5 truncates
        {8, 6, 0.5f, 0.5f, 5000, 5000, 4, 3, 4, 0},        // upper right: y counts from the bottom
        {8, 6, 0.25f, 0.0f, 5000, 5000, 4, 3, 2, 3},       // lower middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " at " << c.startX << "," << c.startY
                                        << " size " << c.valueX << "," << c.valueY);
        renderer->frame = patternFrame(c.screenW, c.screenH);
        auto& invite = makeInvite(c.startX, c.startY, c.valueX, c.valueY);
        tapAndFinishFrame(invite);
        // The clock stands still, so each case overwrites the same file and the picture read is
        // the latest.
        auto png = readPng(scratch / "i7aA.D.e.png");
        // Stops here if the file cannot be read, as the checks below dereference the result.
        ASSERT_TRUE(png);
        EXPECT_EQ(png->channels, 3) << "no alpha channel";
        EXPECT_EQ(png->width, c.w);
        EXPECT_EQ(png->height, c.h);
        // Red holds the source column and green the source row, so the first pixel tells where the
        // crop began.
        EXPECT_EQ(png->at(0, 0)[0], c.srcX % 256);
        EXPECT_EQ(png->at(0, 0)[1], c.srcY);
        // The last row must come from the bottom of the rectangle, 3 + 3 - 1 = 5 in the last case,
        // which fails if the picture is upside down.
        EXPECT_EQ(png->at(c.w - 1, c.h - 1)[1], c.srcY + c.h - 1);
    }
}

TEST_F(InviteFriendsTest, SharesTheFileNamedForTheMinuteWithTextSubjectAndPngType) {
    auto& invite = makeInvite();
    tapAndFinishFrame(invite);
    ASSERT_EQ(shares.requests.size(), 1u);
    const auto& r = shares.requests[0];
    // The request must carry an absolute path, even if the data folder were given as a relative
    // one.
    EXPECT_EQ(std::filesystem::path(r.filePath), std::filesystem::absolute(scratch / "i7aA.D.e.png"));
    EXPECT_TRUE(std::filesystem::exists(r.filePath));
    EXPECT_EQ(r.text, "Come, Compete with me and Beat my High Score \nQuorvant\n" + game::settings().storeLink);
    EXPECT_EQ(r.subject, "Can you do that?");
    EXPECT_EQ(r.mimeType, "image/png");
    EXPECT_FALSE(invite.isProcessing);
}

TEST_F(InviteFriendsTest, SameMinuteOfAnotherHourReplacesTheEarlierPicture) {
    auto& invite = makeInvite();
    now = at(10, 7);
    renderer->frame = patternFrame(8, 6, 50);
    // The blue values 50 and 90 tell the two pictures apart, as their other channels are
    // identical.
    tapAndFinishFrame(invite);
    now = at(11, 7);
    renderer->frame = patternFrame(8, 6, 90);
    tapAndFinishFrame(invite);
    ASSERT_EQ(shares.requests.size(), 2u);
    // The hour does not enter the name, so 10:07 and 11:07 lead to the same file and the second
    // picture replaces the first.
    EXPECT_EQ(shares.requests[0].filePath, shares.requests[1].filePath);
    auto png = readPng(scratch / "i7aA.D.e.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->at(0, 0)[2], 90);
}

TEST_F(InviteFriendsTest, SecondTapBeforeTheRunEndsStartsNothing) {
    auto& invite = makeInvite();
    invite.shareScreenshot();
    // The flag is raised within the tap itself, before any frame runs, so a second tap in the same
    // frame already sees it.
    EXPECT_TRUE(invite.isProcessing);
    invite.shareScreenshot();
    // Counts the routines as well as the requests, so a second run that started and then gave up
    // would also be noticed.
    EXPECT_EQ(invite.runningRoutineCount(), 1);
    frames(1);
    EXPECT_EQ(shares.requests.size(), 1u);
    EXPECT_FALSE(invite.isProcessing);
    tapAndFinishFrame(invite);
    EXPECT_EQ(shares.requests.size(), 2u) << "a tap after the run has ended shares again";
}

// However a run ends, later taps work again.
TEST_F(InviteFriendsTest, FailedRunsClearTheBusyFlag) {
    struct Case {
        const char* what;
        // Applied after the tap and before the frame ends, so the run has already begun when its
        // conditions go bad.
        std::function<void(inviteFriends&)> spoil;
        // Only a refused share gets as far as making a request; the other runs end before that.
        int requestsAfterTap;
    };
    const Case cases[] = {
        {"the renderer cannot capture", [this](inviteFriends&) { renderer->frame.reset(); }, 0},
        {"the data folder is missing",
         [this](inviteFriends&) { game::AppPaths::persistentDataPath = (scratch / "gone").string(); }, 0},
        {"the share is refused", [this](inviteFriends&) { shares.accept = false; }, 1},
        {"the object is hidden before the frame ends", [](inviteFriends& c) { c.gameObject().hide(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& invite = makeInvite();
        // Cleared for each case, so the expected counts do not depend on the cases before.
        shares.requests.clear();
        invite.shareScreenshot();
        c.spoil(invite);
        frames(1);
        EXPECT_FALSE(invite.isProcessing);
        EXPECT_EQ(static_cast<int>(shares.requests.size()), c.requestsAfterTap);

        // Undoes all four kinds of damage, whichever one the case did, so the next tap meets
        // working conditions.
        renderer->frame = patternFrame(8, 6);
        game::AppPaths::persistentDataPath = scratch.string();
        shares.accept = true;
        invite.gameObject().show();
        tapAndFinishFrame(invite);
        // One more request than before shows that the flag was not merely cleared but that a full
        // run works again.
        EXPECT_EQ(static_cast<int>(shares.requests.size()), c.requestsAfterTap + 1);
    }
}

TEST_F(InviteFriendsTest, WithoutAShareMechanismThePictureIsStillWritten) {
    // With no service to hand the picture to, the run must still write the file and clear its
    // flag, so saving does not depend on sharing.
    game::Services::share = nullptr;
    auto& invite = makeInvite();
    tapAndFinishFrame(invite);
    EXPECT_TRUE(std::filesystem::exists(scratch / "i7aA.D.e.png"));
    EXPECT_FALSE(invite.isProcessing);
}

}  // namespace

// Shares a picture of the game: captures a rectangle of the finished frame, saves it as PNG in the
// data folder and hands it, with an invitation, to the share service.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "game/services/text/Culture.h"
#include "game/shared/Common.h"

namespace game {

class inviteFriends : public Component {
public:
    bool isProcessing = false;
    // The captured rectangle: lower-left corner as fractions of the screen (y grows upward),
    // size in ten-thousandths of the screen. Set by the scene.
    float startX = 0.0f;
    float startY = 0.0f;
    int valueX = 0;
    int valueY = 0;

    // The local time the file is named after; empty means the real clock.
    std::function<std::tm()> clock;

    // Button handler: starts a capture-and-share run unless one is in progress.
    void shareScreenshot();
    // The capture-and-share run; it does its work at the end of the frame, after rendering.
    Routine captureScreenshot();

    // screen × value / 10000 in integers, truncated.
    static int captureExtent(int screenPixels, int value);
    // The w × h rectangle whose lower-left corner is (x, y) in screen pixels counted from the
    // bottom, as an image with rows from the top. Pixels off the frame are black.
    static engine::PixelImage cropFromBottomLeft(const engine::PixelImage& frame, float x, float y, int w, int h);
    // The data-folder file name for a share made at `t`; repeats every hour at the same minute.
    static std::string fileName(const std::tm& t, const Culture& culture);
    static std::string shareText();
    static constexpr const char* kSubject = "Can you do that?";
};

}  // namespace game

// The window's frame pacing and picture size, one path for the desktop and the browser: the
// chosen quality, a cap where the display does not pace the game, a low rate for menus and
// panels nobody is touching, and the 3D resolution the budget and the screen's density allow.
#pragma once
#include <SDL.h>

#include "engine/render/RenderQuality.h"

namespace engine {
class Engine;
namespace gl {
class GlRenderer;
}
namespace platform {
class SdlWindow;
}
}  // namespace engine

namespace app {

class FramePacer {
public:
    // `fixed`: no waits and the 3D resolution held at the quality's ceiling, so a still taken
    // at frame N is the same picture on any machine, however slow.
    FramePacer(engine::platform::SdlWindow& window, engine::Engine& eng, engine::gl::GlRenderer& gl,
               bool fixed = false);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Waits, when the screen is idle, for input or the next slow tick. The browser calls once
    // per display refresh and nothing may block there: false means skip this one.
    bool beforeFrame();
    // After the swap: the frame's cost (not counting an idle wait) steers the 3D resolution.
    void afterFrame();

    static constexpr double kIdleAfter = 2.0;  // seconds without input before a menu slows down
    static constexpr int kIdleFps = 10;

private:
    static int watch(void* self, SDL_Event* e);
    bool idle() const;
    void applySettings();

    engine::platform::SdlWindow& window_;
    engine::Engine& eng_;
    engine::gl::GlRenderer& gl_;
    engine::RenderScaleGovernor governor_;
    engine::Quality quality_ = engine::Quality::Auto;
    engine::Quality resolved_ = engine::Quality::Low;
    bool haveQuality_ = false;
    int cap_ = 60;
    bool fixed_ = false;
    Uint64 lastInput_ = 0;
    Uint64 frameStart_ = 0;
    Uint64 lastDrawn_ = 0;  // the browser's last frame not skipped
};

// A persistent overlay toggled with F3 (engine::PerfOverlay), fed by the pacer every frame.
void addPerfOverlay(engine::Engine& eng);

}  // namespace app

#include "app/FramePacer.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/PerfOverlay.h"
#include "game/services/settings/GraphicsChoice.h"
#include "game/services/Services.h"

#ifdef __EMSCRIPTEN__
#include "app/Web.h"
#endif

namespace app {

namespace {
bool isInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_WINDOWEVENT:
        case SDL_QUIT: return true;
        default: return false;
    }
}

// Auto quality is low where the picture is rasterised on the CPU, and on a phone.
bool lowEndDevice() {
#ifdef __EMSCRIPTEN__
    if (web::phoneClass()) return true;
#endif
    return engine::gl::softwareRenderer();
}

double secondsSince(Uint64 start) {
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

FramePacer::FramePacer(engine::platform::SdlWindow& window, engine::Engine& eng, engine::gl::GlRenderer& gl, bool fixed)
    : window_(window), eng_(eng), gl_(gl), fixed_(fixed), lastInput_(SDL_GetTicks64()) {
    SDL_AddEventWatch(&FramePacer::watch, this);
    gl_.setReuseFrames(!fixed);
    applySettings();
}

FramePacer::~FramePacer() { SDL_DelEventWatch(&FramePacer::watch, this); }

int FramePacer::watch(void* self, SDL_Event* e) {
    auto* pacer = static_cast<FramePacer*>(self);
    if (isInput(e->type)) pacer->lastInput_ = SDL_GetTicks64();
    // Shown again, uncovered or resized: what the window showed may be gone.
    if (e->type == SDL_WINDOWEVENT || e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
        pacer->gl_.invalidate();
    return 0;
}

bool FramePacer::idle() const {
    if (SDL_GetTicks64() - lastInput_ < Uint64(kIdleAfter * 1000)) return false;
    // Menus move only when touched (their banners turn slowly); a held game is a still picture.
    return !eng_.hasActiveScene() || eng_.scene().name() == "MainMenu" || eng_.time().timeScale == 0.0;
}

void FramePacer::applySettings() {
    const engine::PrefsStore& prefs = eng_.prefs();
    engine::Quality q = game::chosenQuality(prefs, game::settings());
    if (!haveQuality_ || q != quality_) {
        quality_ = q;
        haveQuality_ = true;
        resolved_ = engine::resolveQuality(q, lowEndDevice());
        governor_.setQuality(resolved_);
        gl_.setQuality(resolved_);
#ifdef __EMSCRIPTEN__
        // The page's canvas, HUD and all, at the quality's density: filling a phone's full
        // density in software costs more than the whole 3D view.
        web::holdCanvasRatio(engine::pixelRatioCap(resolved_));
#endif
    }
    cap_ = std::min(game::chosenFrameCap(prefs, game::settings()), window_.refreshRate());
    governor_.setBudget(1.0 / cap_);
}

bool FramePacer::beforeFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    if (fixed_) return true;
#ifdef __EMSCRIPTEN__
    // Half a 60 Hz refresh of slack: a 30 cap draws every other refresh, not one in three.
    const double interval = idle() ? 1.0 / kIdleFps : 1.0 / cap_;
    if (lastDrawn_ != 0 && secondsSince(lastDrawn_) < interval - 1.0 / 120.0) return false;
    lastDrawn_ = frameStart_;
#else
    // Minimised windows may not wait for vsync: do not spin a core while nobody can see it.
    if (SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(15);
    if (idle()) {
        // Any input ends the wait at once (the event stays queued for the frame to read).
        SDL_WaitEventTimeout(nullptr, 1000 / kIdleFps);
        frameStart_ = SDL_GetPerformanceCounter();
    }
#endif
    return true;
}

void FramePacer::afterFrame() {
    const double seconds = secondsSince(frameStart_);
    applySettings();
    // A frame not drawn says nothing about what drawing one costs.
    if (!fixed_ && !gl_.reusedFrame()) governor_.frame(seconds);
    // The UI keeps the canvas's density (on a desktop the screen's); the 3D view is held to the quality's.
    const glm::ivec2 points = window_.size(), pixels = window_.drawableSize();
    const float ratio = points.x > 0 ? float(pixels.x) / float(points.x) : 1.0f;
    const float scale = engine::cappedScale(governor_, resolved_, ratio);
    gl_.setRenderScale(scale);
    if (eng_.hasActiveScene())
        if (auto* overlay = eng_.scene().findFirst<engine::PerfOverlay>()) {
            overlay->lastFrameSeconds = seconds;
            overlay->renderScale = scale;
            overlay->quality = std::string(engine::qualityName(resolved_)) +
                               (quality_ == engine::Quality::Auto ? " (auto)" : "") + ", cap " + std::to_string(cap_);
        }
#ifndef __EMSCRIPTEN__
    if (fixed_) return;
    // Where swaps do not wait for the display (no vsync, or a software renderer), hold the
    // frame to the cap; with vsync the swap has already used up the time.
    double left = 1.0 / cap_ - secondsSince(frameStart_);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
#endif
}

void addPerfOverlay(engine::Engine& eng) {
    if (!eng.hasActiveScene()) return;
    engine::GameObject& g = eng.scene().create("PerfOverlay");
    g.persistent = true;  // one overlay for the whole run, across scene loads
    g.addComponent<engine::PerfOverlay>();
}

}  // namespace app

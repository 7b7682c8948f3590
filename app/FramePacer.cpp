#include "app/FramePacer.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/PerfOverlay.h"
#include "game/services/GraphicsChoice.h"
#include "game/services/Services.h"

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
}  // namespace

FramePacer::FramePacer(engine::platform::SdlWindow& window, engine::Engine& eng, engine::gl::GlRenderer& gl, bool fixed)
    : window_(window), eng_(eng), gl_(gl), fixed_(fixed), lastInput_(SDL_GetTicks64()) {
    SDL_AddEventWatch(&FramePacer::watch, this);
    applySettings();
}

FramePacer::~FramePacer() { SDL_DelEventWatch(&FramePacer::watch, this); }

int FramePacer::watch(void* self, SDL_Event* e) {
    if (isInput(e->type)) static_cast<FramePacer*>(self)->lastInput_ = SDL_GetTicks64();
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
        governor_.setQuality(engine::resolveQuality(q, engine::gl::softwareRenderer()));
        gl_.setQuality(engine::resolveQuality(q, engine::gl::softwareRenderer()));
    }
    cap_ = std::min(game::chosenFrameCap(prefs, game::settings()), window_.refreshRate());
    governor_.setBudget(1.0 / cap_);
}

void FramePacer::beforeFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    // Minimised windows may not wait for vsync: do not spin a core while nobody can see it.
    if (fixed_) return;
    if (SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(15);
    if (idle()) {
        // Any input ends the wait at once (the event stays queued for the frame to read).
        SDL_WaitEventTimeout(nullptr, 1000 / kIdleFps);
        frameStart_ = SDL_GetPerformanceCounter();
    }
}

void FramePacer::afterFrame() {
    const double seconds = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
    applySettings();
    if (!fixed_) governor_.frame(seconds);
    gl_.setRenderScale(governor_.scale());
    if (eng_.hasActiveScene())
        if (auto* overlay = eng_.scene().findFirst<engine::PerfOverlay>()) {
            overlay->lastFrameSeconds = seconds;
            overlay->renderScale = governor_.scale();
            overlay->quality =
                std::string(engine::qualityName(engine::resolveQuality(quality_, engine::gl::softwareRenderer()))) +
                (quality_ == engine::Quality::Auto ? " (auto)" : "") + ", cap " + std::to_string(cap_);
        }
    if (fixed_) return;
    // Where swaps do not wait for the display (no vsync, or a software renderer), hold the
    // frame to the cap; with vsync the swap has already used up the time.
    double left =
        1.0 / cap_ - double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

void addPerfOverlay(engine::Engine& eng) {
    if (!eng.hasActiveScene()) return;
    engine::GameObject& g = eng.scene().create("PerfOverlay");
    g.persistent = true;  // one overlay for the whole run, across scene loads
    g.addComponent<engine::PerfOverlay>();
}

}  // namespace app

#include "engine/platform/SdlWindow.h"

#include "engine/render/RenderQuality.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace engine::platform {

bool initVideo(std::string& error) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    bool chosen = forced && *forced;
#if defined(__linux__) && !defined(__ANDROID__)
    // Without either variable SDL would fall back to an invisible off-screen window and the
    // game would run where nobody can see it.
    auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
    if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    // A driving game is watched, not typed at: keep the screen from blanking mid-level.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string d = driver ? driver : "";
    if (!chosen && (d == "offscreen" || d == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "only SDL's " + d + " video driver is available";
        return false;
    }
    return true;
}

void quitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

namespace {
void setContextAttributes(int samples) {
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0: the shaders get their "300 es" header.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
bool softwareGl() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* r = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    return isSoftwareRenderer(r ? reinterpret_cast<const char*>(r) : "");
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& cfg, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= cfg.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Try with multisampling first; a driver without it still gets a window. Without a GPU
    // (no DRM device) Mesa rasterises on the CPU, where 4x samples cost more than they give.
    int wanted = cfg.msaaSamples;
    std::error_code ec;
    if (wanted > 0 && !std::filesystem::exists("/dev/dri", ec)) wanted = 0;
    for (int samples : {wanted, 0}) {
        if (samples < 0) continue;
        setContextAttributes(samples);
        w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                      cfg.height, flags);
        if (!w->window_) {
            error = SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_ && samples > 0 && softwareGl()) {
            // A GPU node exists but the context is still a software one: start again without.
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w->context_));
            w->context_ = nullptr;
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
            continue;
        }
        if (w->context_) {
            w->samples_ = samples;
            break;
        }
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        if (samples == 0) break;
    }
    if (!w->context_) return nullptr;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where offered, plain vsync otherwise; no vsync is fine too.
    if (cfg.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    error.clear();
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::show() { SDL_ShowWindow(window_); }

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

bool SdlWindow::vsync() const { return SDL_GL_GetSwapInterval() != 0; }

glm::ivec2 SdlWindow::size() const {
    int x = 0, y = 0;
    SDL_GetWindowSize(window_, &x, &y);
    return {x, y};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int x = 0, y = 0;
    SDL_GL_GetDrawableSize(window_, &x, &y);
    return {x, y};
}

}  // namespace engine::platform

// The desktop window: SDL2 with an OpenGL 3.3 core context (GLES 3.0 on phones later).
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::platform {

struct WindowConfig {
    std::string title = "Quorvant";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    int msaaSamples = 4;  // falls back to none when the driver refuses
};

class SdlWindow {
public:
    // Null with `error` filled when there is no display or no usable GL context.
    static std::unique_ptr<SdlWindow> open(const WindowConfig& cfg, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void swap();
    // For a window opened hidden: shaders compile and the first frame is ready before it appears.
    void show();
    // The display's refresh rate, 60 when it does not say; whether swaps wait for it.
    int refreshRate() const;
    bool vsync() const;
    glm::ivec2 size() const;          // window pixels (what pointer events use)
    glm::ivec2 drawableSize() const;  // framebuffer pixels (differs on high-DPI screens)
    SDL_Window* handle() const { return window_; }
    int msaaSamples() const { return samples_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int samples_ = 0;
};

// SDL subsystems are reference counted; each caller pairs these.
bool initVideo(std::string& error);
void quitVideo();

}  // namespace engine::platform

// Input from SDL: keyboard, mouse and touch as the pointer, game controllers, the accelerometer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine::platform {

class SdlInput final : public InputBackend {
public:
    // `window` gives Input::windowSize each frame; it may be null (size then stays as it is).
    explicit SdlInput(SDL_Window* window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void poll(Input& in, const Time& t) override;
    // The window's close button or the system asked to quit.
    std::function<void()> onQuit;
    bool quitRequested() const { return quit_; }

    // Exposed for tests: apply one SDL event to the input state.
    void handle(const SDL_Event& e, Input& in);

private:
    void openController(int deviceIndex);
    void readController(Input& in);
    void readTilt(Input& in);
    int touchId(std::int64_t finger, bool create);

    SDL_Window* window_;
    void* controller_ = nullptr;  // SDL_GameController*
    bool padWasRead_ = false;     // the pad values are ours to clear
    std::int32_t controllerId_ = -1;
    void* accel_ = nullptr;  // SDL_Sensor*
    std::map<std::int64_t, int> touches_;
    bool quit_ = false;
    bool controllerSubsystem_ = false, sensorSubsystem_ = false;
};

}  // namespace engine::platform

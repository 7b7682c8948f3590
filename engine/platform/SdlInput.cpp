#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// SDL has no sensors in a browser: the page feeds the device's orientation in here, as the
// gravity along the device's long axis (m/s^2), once the player has allowed it.
bool webTiltKnown = false;
float webGravityY = 0.0f;
bool webTiltAsk = false;
engine::SafeArea webSafeArea;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void qv_set_gravity_y(float g) {
    webTiltKnown = true;
    webGravityY = g;
}

// 1 while tilt waits for the player's permission, 0 once it is granted, refused or not needed.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_set_tilt_ask(int ask) { webTiltAsk = ask != 0; }

// The page's env(safe-area-inset-*), in CSS px.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_set_safe_area(float top, float right, float bottom, float left) {
    webSafeArea = {top, right, bottom, left};
}
#endif

namespace engine::platform {

namespace {

bool mapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_c: out = Key::C; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_AC_BACK: out = Key::Escape; return true;  // the phone's back key
        case SDLK_F9: out = Key::F9; return true;
        case SDLK_F3: out = Key::F3; return true;
        case SDLK_RETURN: out = Key::Enter; return true;
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_q: out = Key::Q; return true;
        case SDLK_e: out = Key::E; return true;
        case SDLK_h: out = Key::H; return true;
        case SDLK_t: out = Key::T; return true;
        default: return false;
    }
}

float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

// Sticks rest a little off centre; below the dead zone reads as zero, above it rescales to 0..1.
float deadZone(float v, float dz) {
    float m = std::abs(v);
    if (m < dz) return 0.0f;
    return std::copysign(std::min(1.0f, (m - dz) / (1.0f - dz)), v);
}

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    sensorSubsystem_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    // Touch already arrives as touch; synthetic mouse copies would click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (controllerSubsystem_)
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) openController(i);
    if (sensorSubsystem_)
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accel_ = SDL_SensorOpen(i);
                if (accel_) break;
            }
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (accel_) SDL_SensorClose(static_cast<SDL_Sensor*>(accel_));
    if (sensorSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    controller_ = c;
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
}

int SdlInput::touchId(std::int64_t finger, bool create) {
    auto it = touches_.find(finger);
    if (it != touches_.end()) return it->second;
    if (!create) return -1;
    // Smallest free id from 1, so a lone finger is always pointer 1.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, i] : touches_)
            if (i == id) taken = true;
        if (!taken) break;
    }
    touches_[finger] = id;
    return id;
}

void SdlInput::handle(const SDL_Event& e, Input& in) {
    using PT = PointerEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (onQuit) onQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (!e.key.repeat && mapKey(e.key.keysym.sym, k)) in.setKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            in.pointer(e.type == SDL_MOUSEBUTTONDOWN ? PT::Down : PT::Up,
                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.pointer(PT::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are 0..1 of the window.
            glm::vec2 pos = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(in.windowSize);
            int id = touchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we were listening
            PT type = e.type == SDL_FINGERDOWN ? PT::Down : e.type == SDL_FINGERUP ? PT::Up : PT::Move;
            in.pointer(type, pos, id);
            if (type == PT::Up) touches_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && e.cdevice.which == controllerId_) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                controller_ = nullptr;
                controllerId_ = -1;
                for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
                    if (SDL_IsGameController(i)) openController(i);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != controllerId_) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Menu buttons act as their keys so every panel works from the sofa.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_B: in.setKey(Key::Escape, down); break;
                case SDL_CONTROLLER_BUTTON_START: in.setKey(Key::P, down); break;
                case SDL_CONTROLLER_BUTTON_A: in.setKey(Key::Enter, down); break;
                // Indicators on the shoulders, the horn on the left stick's click, recentring
                // the tilt on the right stick's.
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: in.setKey(Key::Q, down); break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: in.setKey(Key::E, down); break;
                case SDL_CONTROLLER_BUTTON_LEFTSTICK: in.setKey(Key::H, down); break;
                case SDL_CONTROLLER_BUTTON_RIGHTSTICK: in.setKey(Key::T, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: in.setKey(Key::PadLeft, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: in.setKey(Key::PadRight, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: in.setKey(Key::PadUp, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: in.setKey(Key::PadDown, down); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

void SdlInput::readController(Input& in) {
    auto* c = static_cast<SDL_GameController*>(controller_);
    if (!c) {
        // Clear once when a pad goes away; with none, the values belong to whoever else drives
        // them (the autopilot), and rewriting them every frame would take its controls away.
        if (padWasRead_) {
            in.padSteer = in.padThrottle = in.padBrake = 0.0f;
            in.padHandbrake = in.padCamera = false;
            in.padConnected = false;
        }
        padWasRead_ = false;
        return;
    }
    padWasRead_ = true;
    in.padConnected = true;
    float steer = deadZone(axis(c, SDL_CONTROLLER_AXIS_LEFTX), 0.15f);
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) steer = -1.0f;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) steer = 1.0f;
    in.padSteer = steer;
    in.padThrottle = deadZone(axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.05f);
    in.padBrake = deadZone(axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.05f);
    in.padHandbrake = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X) != 0;
    in.padCamera = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_Y) != 0;
}

void SdlInput::readTilt(Input& in) {
#ifdef __EMSCRIPTEN__
    in.hasTiltSensor = webTiltKnown;
    if (!webTiltKnown) return;
    float g[3] = {0, webGravityY, 0};
#else
    in.hasTiltSensor = accel_ != nullptr;
    if (!accel_) return;
    float g[3] = {0, 0, 0};
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(accel_), g, 3) != 0) return;
#endif
    // Held in landscape, leaning the device sideways moves gravity along its long (y) axis.
    // Half a g of lean is full lock.
    in.tilt = std::clamp(g[1] / (SDL_STANDARD_GRAVITY * 0.5f), -1.0f, 1.0f);
}

void SdlInput::poll(Input& in, const Time&) {
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) in.windowSize = {w, h};
    }
#ifdef __EMSCRIPTEN__
    in.safeArea = webSafeArea;
    in.tiltNeedsAsking = webTiltAsk;
    static const bool coarse = EM_ASM_INT(return window.matchMedia('(pointer: coarse)').matches ? 1 : 0;) != 0;
    if (coarse) in.touchScreen = true;
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, in);
    readController(in);
    readTilt(in);
}

}  // namespace engine::platform

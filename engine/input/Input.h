// This frame's input: keys, the pointer (mouse or touch), tilt and gamepad axes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Time;

// New keys go last: recorded input files name keys, but the order is the recorder's.
enum class Key : int {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    C,
    Escape,
    F9,
    Enter,
    P,
    F3,
    Q,
    E,
    H,
    T,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,  // the gamepad's d-pad: moves the focus, never drives
    Count
};

const char* keyName(Key k);
bool keyFromName(const std::string& name, Key& out);

// Insets of the screen that the UI keeps clear (a notch, rounded corners), in window units.
struct SafeArea {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeArea&) const = default;
};

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type;
    glm::vec2 position;  // window pixels, origin top-left
    int id = 0;          // 0 the mouse; touches count from 1
    bool operator==(const PointerEvent&) const = default;
};

class Input {
public:
    // Called by the runtime before the backend polls: clears this frame's edges.
    void beginFrame();

    void setKey(Key k, bool down);
    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return down_[idx(k)]; }
    bool keyUp(Key k) const { return up_[idx(k)]; }
    // The hardware back key: Escape on desktop.
    bool backKey() const { return key(Key::Escape); }

    void pointer(PointerEvent::Type type, glm::vec2 pos, int id = 0);
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    glm::vec2 pointerPosition() const { return pointerPos_; }
    bool pointerHeld() const { return pointerHeld_; }

    // Device tilt, -1 (full left) to 1 (full right).
    float tilt = 0.0f;
    bool hasTiltSensor = false;
    // The browser lets tilt in only after the player allows it, from a tap of theirs.
    bool tiltNeedsAsking = false;
    // Gamepad: steer -1..1, throttle and brake 0..1.
    float padSteer = 0.0f, padThrottle = 0.0f, padBrake = 0.0f;
    bool padHandbrake = false, padCamera = false;
    bool padConnected = false;
    // A touch screen is there (the browser says so, or a finger has touched).
    bool touchScreen = false;

    glm::ivec2 windowSize{1280, 720};
    SafeArea safeArea;

    bool operator==(const Input&) const = default;

private:
    static int idx(Key k) { return static_cast<int>(k); }
    static constexpr int kCount = static_cast<int>(Key::Count);
    std::array<bool, kCount> held_{}, down_{}, up_{};
    std::vector<PointerEvent> events_;
    glm::vec2 pointerPos_{0.0f};
    bool pointerHeld_ = false;
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void poll(Input& in, const Time& t) = 0;
};

}  // namespace engine

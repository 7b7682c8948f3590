#include "content/ui/ControlsFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace content::ui {

namespace {

constexpr float kPadLive = 0.05f;  // past a resting stick's drift

}  // namespace

bool ControlsFade::drivingByKeysOrPad(const engine::Input& in) {
    using engine::Key;
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::W, Key::A, Key::S, Key::D, Key::Space})
        if (in.key(k)) return true;
    return in.padConnected &&
           (std::abs(in.padSteer) > kPadLive || in.padThrottle > kPadLive || in.padBrake > kPadLive || in.padHandbrake);
}

// A press of any pointer, or a finger moving: a mouse merely passing over is no reason to
// cover the road again.
bool ControlsFade::touched(const engine::Input& in) {
    for (const engine::PointerEvent& e : in.pointerEvents())
        if (e.type == engine::PointerEvent::Type::Down || e.id > 0) return true;
    return false;
}

void ControlsFade::update() {
    const engine::Input& in = engine().input();
    const double dt = time().unscaledDeltaTime;
    if (touched(in)) drivenFor_ = 0.0;
    else if (drivingByKeysOrPad(in)) drivenFor_ += dt;
    const float target = drivenFor_ >= afterSeconds ? 0.0f : 1.0f;
    // Back at once on a touch, where the thumb already wants them; away gently.
    if (target > shown_) shown_ = 1.0f;
    else if (target < shown_)
        shown_ = std::max(target, shown_ - static_cast<float>(fadeSeconds > 0 ? dt / fadeSeconds : 1.0));
    if (shown_ != applied_) apply();
}

void ControlsFade::apply() {
    if (group_.empty())
        for (engine::GameObject* r : roots) group_.collect(r);
    group_.apply(shown_);
    applied_ = shown_;
}

}  // namespace content::ui

/*
 * Advances time-driven poses by calling functions the owner supplies. Animator picks a clip by
 * name and samples it at a clip time, while TweenPlayer turns elapsed time into a 0 to 1 phase,
 * eases it and passes it to apply. Both move only in update and only while playing.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include <tweeny/easing.h>

#include "engine/core/Engine.h"

namespace engine {

void Animator::play(const std::string& clip) {
    // After stop, or once a one-shot has finished, the same name starts over from zero.
    if (playing_ && current_ == clip) return;
    auto it = clips.find(clip);
    if (it == clips.end()) return;
    current_ = clip;
    t_ = 0.0;
    playing_ = true;
    // Poses the object at once, so the old pose does not linger until the next update.
    if (it->second.sample) it->second.sample(gameObject(), 0.0);
}

void Animator::stop() { playing_ = false; }

void Animator::update() {
    if (!playing_) return;
    auto it = clips.find(current_);
    if (it == clips.end()) return;
    AnimationClip& c = it->second;
    t_ += time().deltaTime;
    double t = t_;
    if (c.loop && c.length > 0) {
        // With a length of 2, an elapsed time of 5 samples the clip at 1.
        t = std::fmod(t_, c.length);
    } else if (t_ >= c.length) {
        t = c.length;
        playing_ = false;  // a finished one-shot clip holds its last pose
    }
    if (c.sample) c.sample(gameObject(), t);
}

float ease(TweenPlayer::Ease e, float t) {
    using E = tweeny::easing;
    switch (e) {
        case TweenPlayer::Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
        case TweenPlayer::Ease::SineInOut: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case TweenPlayer::Ease::QuadOut: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case TweenPlayer::Ease::BackOut: return E::backOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

void TweenPlayer::play() { playing_ = true; }
void TweenPlayer::pause() { playing_ = false; }
void TweenPlayer::restart() {
    t_ = 0.0;
    playing_ = true;
    applyAt(0.0);
}

void TweenPlayer::applyAt(double t) {
    // Without a positive duration nothing is applied, which also protects the division below.
    if (!apply || duration <= 0) return;
    double cycle = t / duration;
    double phase;
    if (loop) {
        double whole = std::floor(cycle);
        phase = cycle - whole;
        // Odd cycles run backwards: with a duration of 2, time 2.5 is cycle 1.25, so phase 0.25
        // becomes 0.75.
        if (yoyo && (static_cast<long long>(whole) % 2 == 1)) phase = 1.0 - phase;
    } else {
        phase = cycle > 1.0 ? 1.0 : cycle;
    }
    apply(gameObject(), engine::ease(easing, static_cast<float>(phase)));
}

void TweenPlayer::update() {
    if (!playing_) return;
    t_ += useRealTime ? time().unscaledDeltaTime : time().deltaTime;
    if (!loop && t_ >= duration) {
        // Clamped before the final applyAt, so the tween ends exactly on phase 1.
        t_ = duration;
        playing_ = false;
    }
    applyAt(t_);
}

}  // namespace engine

// Named animation clips on objects, and prepared tweens (play, pause, restart) on widgets.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct AnimationClip {
    double length = 1.0;
    bool loop = false;
    // Poses the object at time t (0..length) of the clip.
    std::function<void(GameObject&, double t)> sample;
};

// Runs on game time; disabling the component freezes the pose where it is.
class Animator : public Component {
public:
    std::map<std::string, AnimationClip> clips;
    // Playing the clip already playing continues it; another clip starts from its beginning.
    // Unknown names are ignored.
    void play(const std::string& clip);
    void stop();
    bool isPlaying(const std::string& clip) const { return playing_ && current_ == clip; }
    const std::string& current() const { return current_; }
    double clipTime() const { return t_; }
    void update() override;

private:
    std::string current_;
    double t_ = 0.0;
    bool playing_ = false;
};

// A prepared animation of a widget or object: eased progress 0..1 handed to `apply`.
class TweenPlayer : public Component {
public:
    enum class Ease { Linear, SineInOut, QuadOut, BackOut };
    double duration = 1.0;
    bool loop = true;
    bool yoyo = true;  // loops run forth and back
    bool useRealTime = false;
    Ease easing = Ease::SineInOut;
    std::function<void(GameObject&, float eased)> apply;

    void play();  // from where it stands; a playing tween keeps playing
    void pause();
    void restart();  // from the beginning, playing
    bool isPlaying() const { return playing_; }
    double elapsed() const { return t_; }
    void update() override;

private:
    void applyAt(double t);
    double t_ = 0.0;
    bool playing_ = false;
};

float ease(TweenPlayer::Ease e, float t);

}  // namespace engine

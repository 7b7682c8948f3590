#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

AudioClip::AudioClip(const AudioClip& o) : name(o.name), sampleRate(o.sampleRate), frames(o.frames) {
    if (o.rendered()) samples = o.samples;
    else render = o.render;
}

const std::vector<float>& AudioClip::pcm() const {
    if (!render) return samples;
    std::call_once(once_, [this] {
        // The object itself is never const: only its samples are filled, once.
        auto& self = const_cast<AudioClip&>(*this);
        self.samples = render();
        self.samples.resize(frames);  // the length told up front is the length played
        rendered_.store(true, std::memory_order_release);
    });
    return samples;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    backend_->setMasterPaused(paused_);
}

void AudioSystem::setPaused(bool p) {
    paused_ = p;
    backend_->setMasterPaused(p);
}

void AudioSystem::update(double realDt) {
    if (paused_) return;
    for (AudioSource* s : sources_) s->advance(realDt);
}

void AudioSystem::remove(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

AudioSource::~AudioSource() {
    if (sys_) sys_->remove(this);
}

void AudioSource::awake() {
    sys_ = &engine().audio();
    sys_->add(this);
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    stop();
    if (sys_) sys_->remove(this);
    sys_ = nullptr;
}

void AudioSource::play() {
    stop();
    if (!clip) return;
    if (!sys_) {
        sys_ = &engine().audio();
        sys_->add(this);
    }
    VoiceId id = sys_->backend().start(*clip, loop, volume);
    voices_.push_back({id, clip, 0.0, loop});
    position_ = 0.0;
    paused_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) return;
    if (!sys_) {
        sys_ = &engine().audio();
        sys_->add(this);
    }
    VoiceId id = sys_->backend().start(*c, false, volume * volumeScale);
    voices_.push_back({id, std::move(c), 0.0, false});
    paused_ = false;
}

void AudioSource::pause() {
    if (paused_ || voices_.empty()) return;
    paused_ = true;
    for (auto& v : voices_) sys_->backend().setPaused(v.id, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    for (auto& v : voices_) sys_->backend().setPaused(v.id, false);
}

void AudioSource::stop() {
    if (sys_)
        for (auto& v : voices_) sys_->backend().stop(v.id);
    voices_.clear();
    paused_ = false;
    position_ = 0.0;
}

bool AudioSource::isPlaying() const { return !voices_.empty() && !paused_; }

void AudioSource::setVolume(float v) {
    volume = v;
    if (sys_)
        for (auto& voice : voices_) sys_->backend().setVolume(voice.id, v);
}

void AudioSource::advance(double dt) {
    if (paused_ || voices_.empty()) return;
    position_ += dt;
    for (auto& v : voices_) v.position += dt;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); }),
                  voices_.end());
}

}  // namespace engine

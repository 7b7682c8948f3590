/*
 * Tracks what each source is playing and forwards starts, stops and mix changes to the current
 * backend. A source registers with the AudioSystem, whose update ages its voices and then resends
 * volume and pan if they changed. Voices expire by elapsed time against clip length, not by asking
 * the backend, so play state does not depend on the device.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

// Written by hand because the once flag and the atomic cannot be copied. A rendered source passes
// on its samples without the render function, so the copy never synthesises again.
AudioClip::AudioClip(const AudioClip& o) : name(o.name), sampleRate(o.sampleRate), frames(o.frames) {
    if (o.rendered()) samples = o.samples;
    else render = o.render;
}

const std::vector<float>& AudioClip::pcm() const {
    if (!render) return samples;
    // Concurrent callers block here until the samples are complete, so the reference returned
    // below is not to a half-filled vector.
    std::call_once(once_, [this] {
        // The object itself is never const: only its samples are filled, once.
        auto& self = const_cast<AudioClip&>(*this);
        self.samples = render();
        // A short render is padded with silence and a long one is cut, keeping length() the same
        // before and after rendering.
        self.samples.resize(frames);  // the length told up front is the length played
        // Pairs with the acquire load in rendered(): a thread that sees true also sees the
        // finished samples.
        rendered_.store(true, std::memory_order_release);
    });
    return samples;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    // The new backend has not heard the global pause yet, so it is told the current state.
    backend_->setMasterPaused(paused_);
}

void AudioSystem::setPaused(bool p) {
    paused_ = p;
    backend_->setMasterPaused(p);
}

void AudioSystem::setChannelVolume(Channel c, float volume) {
    channelVolume_[static_cast<int>(c)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::update(double realDt) {
    // Voices do not age during the global pause, so a one-shot cannot expire while it is silent.
    if (paused_) return;
    for (AudioSource* s : sources_) {
        s->advance(realDt);
        s->remix();
    }
}

void AudioSystem::remove(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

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
    // Cleared so that the destructor does not unregister a second time.
    sys_ = nullptr;
}

void AudioSource::play() {
    // Ends every voice of this source, one-shots included, even when there is no clip to start.
    stop();
    if (!clip) return;
    if (!sys_) {
        sys_ = &engine().audio();
        sys_->add(this);
    }
    Mix m = mix();
    VoiceId id = sys_->backend().start(*clip, loop, m.gain);
    voices_.push_back({id, clip, 0.0, loop, 1.0f});
    if (pitch != 1.0f) sys_->backend().setPitch(id, pitch);
    if (spatial) sys_->backend().setPan(id, m.left, m.right);
    position_ = 0.0;
    paused_ = false;
}

// Adds a voice beside those already sounding and leaves position_ alone. The scale is stored with
// the voice, so later remixes keep its share of the volume.
void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) return;
    if (!sys_) {
        sys_ = &engine().audio();
        sys_->add(this);
    }
    Mix m = mix();
    // The clip must be read here, before the move on the next line empties the pointer.
    VoiceId id = sys_->backend().start(*c, false, m.gain * volumeScale);
    voices_.push_back({id, std::move(c), 0.0, false, volumeScale});
    if (pitch != 1.0f) sys_->backend().setPitch(id, pitch);
    if (spatial) sys_->backend().setPan(id, m.left, m.right);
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
    remix();
}

void AudioSource::setPitch(float p) {
    if (p == pitch) return;
    pitch = p;
    if (sys_)
        for (auto& voice : voices_) sys_->backend().setPitch(voice.id, p);
}

AudioSource::Mix AudioSource::mix() const {
    float gain = volume;
    if (sys_) gain *= sys_->channelVolume(channel);
    if (!spatial || !sys_) return {gain, 1.0f, 1.0f};
    const AudioListener& ear = sys_->listener();
    glm::vec3 to = gameObject().transform.position() - ear.position;
    float d = glm::length(to);
    // Squared fall-off between the two distances: close sounds stay full, far ones fade early.
    float span = std::max(farDistance - nearDistance, 0.001f);
    // With the default distances of 4 and 80, a sound 42 away gets 1 - 38/76 = 0.5, and squaring
    // leaves a quarter of the gain.
    float fall = std::clamp(1.0f - (d - nearDistance) / span, 0.0f, 1.0f);
    gain *= fall * fall;
    // Equal-power pan, scaled so a sound straight ahead plays at full volume in both ears.
    float side = d > 0.001f ? std::clamp(glm::dot(to / d, ear.right), -1.0f, 1.0f) : 0.0f;
    // Maps side -1..1 to 0..pi/2. Straight ahead is pi/4, where both gains reach 1; fully right
    // gives left 0 and right 1.
    float angle = (side + 1.0f) * 0.25f * 3.14159265f;
    float left = std::min(1.0f, std::cos(angle) * 1.41421356f);
    float right = std::min(1.0f, std::sin(angle) * 1.41421356f);
    return {gain, left, right};
}

void AudioSource::sendMix(const Voice& v, const Mix& m) {
    sys_->backend().setVolume(v.id, m.gain * v.scale);
    if (spatial) sys_->backend().setPan(v.id, m.left, m.right);
}

void AudioSource::remix() {
    if (!sys_ || voices_.empty()) return;
    Mix m = mix();
    // The shared mix is compared before any one-shot scale, so an unchanged frame sends nothing to
    // the backend.
    if (m.gain == sent_.gain && m.left == sent_.left && m.right == sent_.right) return;
    sent_ = m;
    for (auto& v : voices_) sendMix(v, m);
}

void AudioSource::advance(double dt) {
    if (paused_ || voices_.empty()) return;
    position_ += dt;
    for (auto& v : voices_) v.position += dt;
    // Looping voices stay until stopped. Expired ones are just dropped, which releases their clip;
    // the backend gets no stop call for them.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); }),
                  voices_.end());
}

}  // namespace engine

/*
 * Stands in for a sound device until open() supplies one. Before that, start() records each voice
 * and the setters edit the record; afterwards every call goes to the device. open() replays the
 * records, which then serve to translate the ids callers still hold into the device's own.
 */
#include "engine/audio/DeferredAudio.h"

#include <algorithm>
#include <cstddef>

namespace engine {

DeferredAudio::Voice* DeferredAudio::find(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

// Ids without the kKept bit came from the device and pass unchanged. If the first kept voice,
// 0x80000001, got device id 5, stop(0x80000001) reaches the device as stop(5).
VoiceId DeferredAudio::real(VoiceId v) {
    if ((v & kKept) == 0) return v;
    Voice* kept = find(v);
    return kept ? kept->real : 0;
}

VoiceId DeferredAudio::start(const AudioClip& clip, bool loop, float volume) {
    if (device_) return device_->start(clip, loop, volume);
    auto oneShot = [](const auto& e) { return !e.second.loop; };
    // Ids only grow and the map is sorted by id, so the first one-shot found is the oldest.
    if (!loop && std::count_if(voices_.begin(), voices_.end(), oneShot) >= std::ptrdiff_t(kKeptOneShots))
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), oneShot));
    VoiceId id = kKept | ++next_;
    voices_.emplace(id, Voice{.clip = &clip, .loop = loop, .volume = volume});
    return id;
}

void DeferredAudio::stop(VoiceId id) {
    if (device_) {
        if (VoiceId r = real(id)) device_->stop(r);
    }
    voices_.erase(id);
}

void DeferredAudio::setPaused(VoiceId id, bool paused) {
    if (device_) {
        if (VoiceId r = real(id)) device_->setPaused(r, paused);
    } else if (Voice* v = find(id)) {
        v->paused = paused;
    }
}

void DeferredAudio::setVolume(VoiceId id, float volume) {
    if (device_) {
        if (VoiceId r = real(id)) device_->setVolume(r, volume);
    } else if (Voice* v = find(id)) {
        v->volume = volume;
    }
}

void DeferredAudio::setMasterPaused(bool paused) {
    masterPaused_ = paused;
    if (device_) device_->setMasterPaused(paused);
}

void DeferredAudio::setPitch(VoiceId id, float pitch) {
    if (device_) {
        if (VoiceId r = real(id)) device_->setPitch(r, pitch);
    } else if (Voice* v = find(id)) {
        v->pitch = pitch;
    }
}

void DeferredAudio::setPan(VoiceId id, float left, float right) {
    if (device_) {
        if (VoiceId r = real(id)) device_->setPan(r, left, right);
    } else if (Voice* v = find(id)) {
        v->left = left;
        v->right = right;
    }
}

bool DeferredAudio::warmOne() {
    if (device_) return false;
    for (auto& [id, v] : voices_)
        if (!v.clip->rendered()) {
            // One clip per call keeps each call's cost to a single synthesis.
            v.clip->pcm();
            return true;
        }
    return false;
}

void DeferredAudio::open(std::unique_ptr<AudioBackend> device) {
    if (device_ || !device) return;
    device_ = std::move(device);
    // Sent before any voice starts, so a pause asked for while waiting already holds for them.
    device_->setMasterPaused(masterPaused_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.real = device_->start(*v.clip, v.loop, v.volume);
        // A voice the device refused is forgotten, so later calls with its id resolve to 0 and are
        // dropped.
        if (v.real == 0) {
            it = voices_.erase(it);
            continue;
        }
        if (v.paused) device_->setPaused(v.real, true);
        if (v.pitch != 1.0f) device_->setPitch(v.real, v.pitch);
        if (v.left != 1.0f || v.right != 1.0f) device_->setPan(v.real, v.left, v.right);
        ++it;
    }
}

}  // namespace engine

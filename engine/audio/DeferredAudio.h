// A sound device opened late: a browser gives a page sound only after the player's first
// touch, and making its audio context before that costs start-up time for nothing.
#pragma once
#include <map>
#include <memory>

#include "engine/audio/Audio.h"

namespace engine {

// Until open() it keeps every voice asked for (a suspended device would not have advanced
// them either) and then starts the ones still wanted on the device, with their volume, pause,
// pitch and pan; voices started later are the device's own. The clips must outlive the wait
// (the game's are made once per process).
class DeferredAudio final : public AudioBackend {
public:
    // One-shots kept while waiting, the oldest dropped first; loops are always kept.
    static constexpr std::size_t kKeptOneShots = 32;

    VoiceId start(const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    void setPaused(VoiceId v, bool paused) override;
    void setVolume(VoiceId v, float volume) override;
    void setMasterPaused(bool paused) override;
    void setPitch(VoiceId v, float pitch) override;
    void setPan(VoiceId v, float left, float right) override;
    const char* name() const override { return device_ ? device_->name() : "deferred"; }

    // Makes the samples of one waiting voice that has none yet (false when there is none left),
    // so the first touch does not synthesise them all at once.
    bool warmOne();
    // Once only; a later call is ignored.
    void open(std::unique_ptr<AudioBackend> device);
    bool opened() const { return device_ != nullptr; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        float pitch = 1.0f;
        float left = 1.0f, right = 1.0f;
        VoiceId real = 0;  // the device's own id, once opened
    };
    // Voices started while waiting carry this bit, so they never share an id with the device's.
    static constexpr VoiceId kKept = 0x80000000u;
    Voice* find(VoiceId v);
    // The device's id for any id this backend gave out (0 for a voice no longer known).
    VoiceId real(VoiceId v);

    std::unique_ptr<AudioBackend> device_;
    std::map<VoiceId, Voice> voices_;  // the voices started while waiting
    VoiceId next_ = 0;
    bool masterPaused_ = false;
};

}  // namespace engine

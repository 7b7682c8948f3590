// Sound through SDL2_mixer: every voice is a mixer channel playing a converted copy of its clip.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine::platform {

struct Resampler;

class MixerAudio final : public AudioBackend {
public:
    // Null when no sound device can be opened.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    VoiceId start(const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    void setPaused(VoiceId v, bool paused) override;
    void setVolume(VoiceId v, float volume) override;
    void setMasterPaused(bool paused) override;
    // Looping voices change speed as they play (an engine revving); a one-shot keeps its own.
    void setPitch(VoiceId v, float pitch) override;
    void setPan(VoiceId v, float left, float right) override;
    const char* name() const override { return "mixer"; }

    int deviceRate() const { return rate_; }
    // Voices still sounding or paused (finished ones are counted until the next start()).
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    bool voicePaused(VoiceId v) const;
    float voicePitch(VoiceId v) const;  // 1 for a voice that plays at its own speed

private:
    MixerAudio() = default;
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> pcm;  // owned by us; the chunk only points at it
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
        std::unique_ptr<Resampler> resampler;  // set once a loop's pitch leaves 1
    };
    // Frees voices whose channel has finished; only the main thread touches the map.
    void reap();
    Voice* find(VoiceId v);
    void release(std::map<VoiceId, Voice>::iterator it);
    void applyVolume(const Voice& v);

    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    VoiceId next_ = 0;
    int rate_ = 44100;
    int channels_ = 2;
    bool masterPaused_ = false;
};

// The mixer backend, or the null one with a line on stderr saying why there is no sound.
std::unique_ptr<AudioBackend> openAudio();

}  // namespace engine::platform

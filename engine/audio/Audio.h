// Clips, sources and the global pause; a backend turns them into sound (or nothing).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A clip holds its samples, or knows its length and how to make them: synthesis is costly,
// so made-on-demand clips render on the first call of pcm() (a real device starting them, or
// a warm-up thread), never under the null backend, and once per process.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1; of a clip made on demand, empty until rendered
    std::size_t frames = 0;      // the length of a clip made on demand, in samples
    std::function<std::vector<float>()> render;

    AudioClip() = default;
    // A copy of a rendered clip is a plain one; of an unrendered one, renders on its own.
    AudioClip(const AudioClip& o);
    AudioClip& operator=(const AudioClip&) = delete;

    // Safe from any thread; a second caller waits for the first to finish.
    const std::vector<float>& pcm() const;
    bool rendered() const { return !render || rendered_.load(std::memory_order_acquire); }
    double length() const { return sampleRate > 0 ? double(render ? frames : samples.size()) / sampleRate : 0.0; }

private:
    mutable std::once_flag once_;
    mutable std::atomic<bool> rendered_{false};
};

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId start(const AudioClip& clip, bool loop, float volume) = 0;  // 0 = not started
    virtual void stop(VoiceId v) = 0;
    virtual void setPaused(VoiceId v, bool paused) = 0;
    virtual void setVolume(VoiceId v, float volume) = 0;
    virtual void setMasterPaused(bool paused) = 0;
    // Playback speed (1 = as recorded) and stereo gains; a backend that cannot do them ignores them.
    virtual void setPitch(VoiceId, float) {}
    virtual void setPan(VoiceId, float /*left*/, float /*right*/) {}
    virtual const char* name() const = 0;
};

class NullAudio final : public AudioBackend {
public:
    VoiceId start(const AudioClip&, bool, float) override { return ++next_; }
    void stop(VoiceId) override {}
    void setPaused(VoiceId, bool) override {}
    void setVolume(VoiceId, float) override {}
    void setMasterPaused(bool) override {}
    const char* name() const override { return "null"; }

private:
    VoiceId next_ = 0;
};

// Remembers what it was asked to play, so tests can hear a scene without a device.
class RecordingAudio final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        float left = 1.0f, right = 1.0f;
        bool stopped = false;
        bool paused = false;
    };
    VoiceId start(const AudioClip& clip, bool loop, float volume) override {
        voices.push_back({clip.name, loop, volume});
        return static_cast<VoiceId>(voices.size());
    }
    void stop(VoiceId v) override { at(v).stopped = true; }
    void setPaused(VoiceId v, bool paused) override {
        if (v >= 1 && v <= voices.size()) voices[v - 1].paused = paused;
    }
    void setVolume(VoiceId v, float volume) override { at(v).volume = volume; }
    void setPitch(VoiceId v, float pitch) override { at(v).pitch = pitch; }
    void setPan(VoiceId v, float l, float r) override {
        at(v).left = l;
        at(v).right = r;
    }
    void setMasterPaused(bool) override {}
    const char* name() const override { return "recording"; }

    // The voices of a clip that were not stopped. A one-shot that played out is never stopped,
    // so for one-shots count what started instead.
    std::vector<const Voice*> playing(const std::string& clip) const {
        std::vector<const Voice*> out;
        for (const Voice& v : voices)
            if (v.clip == clip && !v.stopped) out.push_back(&v);
        return out;
    }
    int started(const std::string& clip) const {
        int n = 0;
        for (const Voice& v : voices) n += v.clip == clip;
        return n;
    }
    std::vector<Voice> voices;  // by VoiceId - 1

private:
    Voice& at(VoiceId v) { return voices.at(v - 1); }
};

class AudioSource;

// Where sound is heard from: usually the view's camera.
struct AudioListener {
    glm::vec3 position{0.0f};
    glm::vec3 right{-1.0f, 0.0f, 0.0f};  // views look along +Z, so their right is -X
};

// Keeps the play state of every source itself, so what the game reads (isPlaying) is the same
// whether a real device or the null backend is behind it.
class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> b);
    // The global pause of every source (sound off, pause panel).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void update(double realDt);
    // Music and effects are turned up and down apart; a source says which it is.
    enum class Channel { Effects, Music };
    void setChannelVolume(Channel c, float volume);
    float channelVolume(Channel c) const { return channelVolume_[static_cast<int>(c)]; }
    void setListener(const AudioListener& l) { listener_ = l; }
    const AudioListener& listener() const { return listener_; }
    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    bool paused_ = false;
    float channelVolume_[2] = {1.0f, 1.0f};
    AudioListener listener_;
};

class AudioSource : public Component {
public:
    ~AudioSource() override;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioSystem::Channel channel = AudioSystem::Channel::Effects;
    // A spatial source is heard from its object's place: quieter with distance from the listener
    // (full within nearDistance, silent beyond farDistance) and panned to its side.
    bool spatial = false;
    float nearDistance = 4.0f;
    float farDistance = 80.0f;

    void awake() override;
    void onDestroy() override;

    void play();  // from the beginning
    void playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.0f);
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    double position() const { return position_; }
    void setVolume(float v);
    void setPitch(float p);

    // AudioSystem bookkeeping.
    void advance(double dt);
    // Sends the volume and pan the backend should use now (channel, distance, side).
    void remix();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;
        bool loop;
        float scale;  // a one-shot's own volume share
    };
    struct Mix {
        float gain, left, right;
    };
    Mix mix() const;
    void sendMix(const Voice& v, const Mix& m);
    Mix sent_{-1.0f, 1.0f, 1.0f};  // what the backend last heard; -1 sends the next one
    AudioSystem* sys_ = nullptr;
    std::vector<Voice> voices_;
    double position_ = 0.0;
    bool paused_ = false;
};

}  // namespace engine

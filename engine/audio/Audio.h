// Clips, sources and the global pause; a backend turns them into sound (or nothing).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    double length() const {
        return sampleRate > 0 ? double(render ? frames : samples.size()) / sampleRate : 0.0;
    }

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

class AudioSource;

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
    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    bool paused_ = false;
};

class AudioSource : public Component {
public:
    ~AudioSource() override;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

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

    // AudioSystem bookkeeping.
    void advance(double dt);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;
        bool loop;
    };
    AudioSystem* sys_ = nullptr;
    std::vector<Voice> voices_;
    double position_ = 0.0;
    bool paused_ = false;
};

}  // namespace engine

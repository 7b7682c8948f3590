#include "engine/platform/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {
constexpr int kChannels = 32;

// Mono float at the clip's rate -> interleaved S16 at the device's rate (linear resampling:
// the clips are synthesised at 44.1 kHz, so this rarely does anything).
std::vector<std::uint8_t> convert(const AudioClip& clip, int rate, int channels) {
    const auto& in = clip.pcm();
    double step = clip.sampleRate > 0 ? double(clip.sampleRate) / rate : 1.0;
    auto frames = static_cast<std::size_t>(std::floor(in.size() / step));
    std::vector<std::uint8_t> out(frames * channels * sizeof(Sint16));
    auto* dst = reinterpret_cast<Sint16*>(out.data());
    for (std::size_t f = 0; f < frames; ++f) {
        double pos = f * step;
        auto i = static_cast<std::size_t>(pos);
        float a = in[std::min(i, in.size() - 1)];
        float b = in[std::min(i + 1, in.size() - 1)];
        float v = std::clamp(a + (b - a) * static_cast<float>(pos - i), -1.0f, 1.0f);
        auto s = static_cast<Sint16>(std::lrint(v * 32767.0f));
        for (int c = 0; c < channels; ++c) dst[f * channels + c] = s;
    }
    return out;
}
}  // namespace

// Plays a looping voice's samples at a speed of its own: the mixer's channel effect replaces
// what the channel would play with the voice's own samples, read at `pitch` frames per frame.
// Runs on the audio thread; only `pitch` is shared with the main thread.
struct Resampler {
    const Sint16* data = nullptr;
    std::size_t frames = 0;
    int channels = 2;
    double phase = 0.0;
    std::atomic<float> pitch{1.0f};

    static void effect(int, void* stream, int len, void* self) {
        auto& r = *static_cast<Resampler*>(self);
        if (r.frames < 2) return;
        auto* out = static_cast<Sint16*>(stream);
        std::size_t n = static_cast<std::size_t>(len) / (sizeof(Sint16) * r.channels);
        double step = r.pitch.load(std::memory_order_relaxed);
        for (std::size_t f = 0; f < n; ++f) {
            auto i = static_cast<std::size_t>(r.phase);
            std::size_t j = i + 1 < r.frames ? i + 1 : 0;
            double k = r.phase - double(i);
            double a = r.data[i * r.channels], b = r.data[j * r.channels];
            auto s = static_cast<Sint16>(std::lrint(a + (b - a) * k));
            for (int c = 0; c < r.channels; ++c) out[f * r.channels + c] = s;
            r.phase += step;
            while (r.phase >= double(r.frames)) r.phase -= double(r.frames);
        }
    }
};

namespace {
// The sound libraries underneath print their own complaints when there is no device; we say
// it once, in our words, so their chatter is held back while the device opens.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> m(new MixerAudio());
    Uint16 format = 0;
    if (!Mix_QuerySpec(&m->rate_, &format, &m->channels_) || format != AUDIO_S16SYS) {
        // We only convert to S16; ask SDL for that exactly, anything else is a surprise.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    m->channelOwner_.assign(kChannels, 0);
    // The mixer marks a channel paused with the tick count, which is 0 in SDL's first
    // millisecond: a pause then would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return m;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) Mix_FreeChunk(v.chunk);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::reap() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        auto cur = it++;
        // A paused channel still counts as playing, so a finished channel is really done.
        if (!Mix_Playing(cur->second.channel)) release(cur);
    }
}

void MixerAudio::release(std::map<VoiceId, Voice>::iterator it) {
    Voice& v = it->second;
    Mix_UnregisterAllEffects(v.channel);  // the resampler goes with the voice
    Mix_HaltChannel(v.channel);           // the chunk must not be in use when freed
    Mix_FreeChunk(v.chunk);
    if (channelOwner_[v.channel] == it->first) channelOwner_[v.channel] = 0;
    voices_.erase(it);
}

MixerAudio::Voice* MixerAudio::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

bool MixerAudio::voicePaused(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && Mix_Paused(it->second.channel) != 0;
}

float MixerAudio::voicePitch(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.resampler ? it->second.resampler->pitch.load() : 1.0f;
}

void MixerAudio::applyVolume(const Voice& v) {
    Mix_Volume(v.channel, static_cast<int>(std::lrint(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

VoiceId MixerAudio::start(const AudioClip& clip, bool loop, float volume) {
    reap();
    if (clip.pcm().empty()) return 0;
    int channel = -1;
    for (int c = 0; c < kChannels; ++c)
        if (!Mix_Playing(c) && channelOwner_[c] == 0) {
            channel = c;
            break;
        }
    if (channel < 0) return 0;  // every channel busy: the sound is dropped, as on any mixer

    Voice v;
    v.channel = channel;
    v.volume = volume;
    v.loop = loop;
    v.pcm = convert(clip, rate_, channels_);
    v.chunk = Mix_QuickLoad_RAW(v.pcm.data(), static_cast<Uint32>(v.pcm.size()));
    if (!v.chunk) return 0;
    // Under the global pause a new voice starts silent and paused, so not a sample escapes.
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, v.chunk, loop ? -1 : 0) < 0) {
        Mix_FreeChunk(v.chunk);
        return 0;
    }
    if (masterPaused_) Mix_Pause(channel);
    Mix_SetPanning(channel, 255, 255);  // a channel's last voice may have been panned
    applyVolume(v);
    VoiceId id = ++next_;
    if (id == 0) id = ++next_;  // 0 means "not started"
    channelOwner_[channel] = id;
    voices_.emplace(id, std::move(v));  // pcm's buffer moves with it: the chunk's pointer stays valid
    return id;
}

void MixerAudio::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) release(it);
}

void MixerAudio::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v) return;
    v->paused = paused;
    if (paused) Mix_Pause(v->channel);
    else if (!masterPaused_) Mix_Resume(v->channel);
}

void MixerAudio::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        v->volume = volume;
        applyVolume(*v);
    }
}

void MixerAudio::setPitch(VoiceId id, float pitch) {
    Voice* v = find(id);
    if (!v || Mix_Playing(v->channel) == 0 || v->chunk->alen == 0) return;
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    if (!v->resampler) {
        if (pitch == 1.0f || !v->loop) return;
        auto r = std::make_unique<Resampler>();
        r->data = reinterpret_cast<const Sint16*>(v->pcm.data());
        r->channels = channels_;
        r->frames = v->pcm.size() / (sizeof(Sint16) * static_cast<std::size_t>(channels_));
        r->pitch.store(pitch);
        if (Mix_RegisterEffect(v->channel, &Resampler::effect, nullptr, r.get()) == 0) return;
        v->resampler = std::move(r);
        return;
    }
    v->resampler->pitch.store(pitch, std::memory_order_relaxed);
}

void MixerAudio::setPan(VoiceId id, float left, float right) {
    if (Voice* v = find(id)) {
        auto level = [](float g) { return static_cast<Uint8>(std::lrint(std::clamp(g, 0.0f, 1.0f) * 255.0f)); };
        Mix_SetPanning(v->channel, level(left), level(right));
    }
}

void MixerAudio::setMasterPaused(bool paused) {
    masterPaused_ = paused;
    for (auto& [id, v] : voices_) {
        if (paused) Mix_Pause(v.channel);
        else if (!v.paused) Mix_Resume(v.channel);  // a source paused on its own stays paused
    }
}

std::unique_ptr<AudioBackend> openAudio() {
    if (auto m = MixerAudio::open()) return m;
    log::warn("no sound device ({}); playing without sound", SDL_GetError());
    return std::make_unique<NullAudio>();
}

}  // namespace engine::platform

// The instruments and effects the game's sounds are made with: deterministic noise, oscillators,
// struck, plucked and pad voices, filtered bursts, a small reverb, and the loop helpers.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace content::synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

using Buffer = std::vector<float>;

inline float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Deterministic noise: the same clip every run.
struct Noise {
    std::uint32_t s = 0x9E3779B9u;
    float operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

inline std::size_t at(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// Attack-decay envelope with an exponential tail: the shape of struck and plucked things.
inline float strike(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A sine by rotation: no trigonometry per sample, which keeps the long loops quick to make.
struct Osc {
    double x, y, c, s;
    Osc(double freq, double phase)
        : x(std::cos(phase)), y(std::sin(phase)), c(std::cos(kTau * freq / kRate)), s(std::sin(kTau * freq / kRate)) {}
    float next() {
        double v = y;
        double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        return float(v);
    }
};

// Adds `src` into `dst` at `start`; with `wrap`, what runs past the end comes in at the start,
// which is how a loop's last notes ring on into its first bar.
void mixIn(Buffer& dst, const Buffer& src, std::size_t start, float gain, bool wrap);

// A plucked string (Karplus-Strong): warm and never harsh.
Buffer pluck(float freq, float seconds, float damping, Noise& rnd);

// Bell or glockenspiel: inharmonic partials, the high ones dying first.
Buffer bell(float freq, float seconds, float brightness = 1.0f);

// Soft pad: a few detuned, softly filtered saws with slow attack and release. One period of
// the waveform goes into a table, read at three slightly different speeds.
Buffer pad(float freq, float seconds, int harmonics = 5);

Buffer bass(float freq, float seconds);

Buffer kick();

// Filtered noise burst; `tone` > 0 adds a pitched body (snare, clunk).
Buffer burst(float seconds, float decay, float cutoff, float highpass, Noise& rnd, float tone = 0, float toneGain = 0);

// Small room reverb (four combs, two all-passes). With `loop` the tail wraps round, so the
// start of a looping clip already carries the echo of its end.
void reverb(Buffer& b, float wet, bool loop);

Buffer finish(Buffer b, float peak = 0.8f);

// A clip rendered only when something first needs its samples; `frames` must be what
// `make` returns (the sounds test holds every clip to it).
std::shared_ptr<engine::AudioClip> lazy(const char* name, std::size_t frames, std::function<Buffer()> make);

// Short fades so one-shot clips start and end on silence (no clicks).
void fadeEnds(Buffer& b, double in, double out);

// Closes a loop made of noise: its last `xf` seconds fade into its first, and are cut off.
Buffer closeLoop(Buffer b, double xf);

// A loop of `seconds` plus the cross-fade that closes it.
inline std::size_t loopFrames(double seconds, double xf) { return at(seconds + xf) - at(xf); }

// A chirp sliding from one pitch to another with a bell-shaped swell: birds and gulls.
Buffer chirp(float from, float to, float seconds, float rasp, Noise& rnd);

// Low rumble: filtered noise, for distant traffic and water.
Buffer rumble(float seconds, float cutoff, float sway, Noise& rnd);

}  // namespace content::synth

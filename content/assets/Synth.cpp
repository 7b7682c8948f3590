/*
 * Builds mono sample buffers at kRate, from single voices to whole-buffer effects. Each voice
 * returns a fresh buffer sized by at(seconds); mixIn layers buffers, while reverb, finish,
 * fadeEnds and closeLoop reshape one as a whole. A Noise is passed by reference and keeps
 * advancing, so the order of calls decides what later noise voices contain. lazy stores a recipe
 * in a clip without running it.
 */
#include "content/assets/Synth.h"

#include <algorithm>

namespace content::synth {

using engine::AudioClip;

// With wrap, 30 samples at start 90 of a 100-sample buffer put their last 20 at 0 to 19; without
// it those 20 are dropped. Either way dst keeps its length.
void mixIn(Buffer& dst, const Buffer& src, std::size_t start, float gain, bool wrap) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = start + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

Buffer pluck(float freq, float seconds, float damping, Noise& rnd) {
    Buffer out(at(seconds));
    // One period of noise, 100 samples at 440 Hz; at least two, so each sample has a different
    // neighbour to average with.
    int n = std::max(2, int(std::lround(kRate / freq)));
    std::vector<float> ring(n);
    for (float& v : ring) v = rnd();
    int idx = 0;
    float prev = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float cur = ring[idx];
        int nxt = (idx + 1) % n;
        // Averaging neighbours dulls the ring on every trip round it, and damping below 1 makes it
        // die sooner.
        ring[idx] = damping * 0.5f * (cur + ring[nxt]);
        idx = nxt;
        // A gentle low-pass takes the edge off the attack.
        prev += 0.5f * (cur - prev);
        float t = float(i) / kRate;
        out[i] = prev * std::min(1.0f, (seconds - t) * 20.0f);
    }
    return out;
}

Buffer bell(float freq, float seconds, float brightness) {
    static constexpr float kRatio[] = {1.0f, 2.0f, 2.76f, 5.4f, 8.93f};
    static constexpr float kAmp[] = {1.0f, 0.55f, 0.35f, 0.18f, 0.08f};
    Buffer out(at(seconds));
    for (int p = 0; p < 5; ++p) {
        float f = freq * kRatio[p];
        // Partials above 19845 Hz are left out, as they would near or pass half the sample rate
        // and fold back as false tones: at 3000 Hz the fifth (26790 Hz) goes.
        if (f > kRate * 0.45f) continue;
        Osc o(f, 0.0);
        float amp = 0.5f * kAmp[p] * (p ? brightness : 1.0f);
        // The decay time shrinks with the partial: 0.9 s for the first, 0.9 / 5.8 = 0.16 s for the
        // fifth.
        float fall = std::exp(-1.0f / (kRate * 0.9f / (1.0f + p * 1.2f)));
        std::size_t attack = at(0.002);
        for (std::size_t i = 0; i < out.size(); ++i) {
            float env = i < attack ? float(i) / attack : amp;
            if (i >= attack) amp *= fall;
            out[i] += o.next() * (i < attack ? env * kAmp[p] * 0.5f : env);
        }
    }
    return out;
}

Buffer pad(float freq, float seconds, int harmonics) {
    constexpr int kTable = 2048;
    // The extra entry repeats the first, so interpolation at index 2047 can read table[i + 1]
    // without wrapping.
    std::vector<float> table(kTable + 1, 0.0f);
    // Sized for the fastest of the three copies, so its top harmonic stays under 19845 Hz too.
    int usable = std::max(1, std::min(harmonics, int(kRate * 0.45f / (freq * 1.004f))));
    for (int h = 1; h <= usable; ++h)
        for (int k = 0; k <= kTable; ++k)
            table[k] += std::sin(kTau * h * k / kTable + h) * 0.12f / (h * h * 0.6f + 0.4f);
    Buffer out(at(seconds));
    for (float d : {0.997f, 1.0f, 1.004f}) {
        double phase = d, step = double(freq) * d * kTable / kRate;
        for (float& v : out) {
            auto i = static_cast<int>(phase);
            float f = float(phase - i);
            v += table[i] + (table[i + 1] - table[i]) * f;
            phase += step;
            if (phase >= kTable) phase -= kTable;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        out[i] *= std::max(0.0f, std::min({1.0f, t / 0.35f, (seconds - t) / 0.5f}));
    }
    return out;
}

Buffer bass(float freq, float seconds) {
    Buffer out(at(seconds));
    Osc a(freq, 0), b(2 * freq, 0), c(3 * freq, 0);
    float env = 0, fall = std::exp(-1.0f / (kRate * 0.45f));
    std::size_t attack = at(0.008), tail = at(1.0 / 30.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        env = i < attack ? float(i) / attack : env * fall;
        // Adding tail to i, not subtracting it from the size, avoids unsigned wrap-around when the
        // note is shorter than the tail.
        float end = i + tail > out.size() ? float(out.size() - i) / tail : 1.0f;
        out[i] = (a.next() + 0.25f * b.next() + 0.08f * c.next()) * env * end * 0.6f;
    }
    return out;
}

Buffer kick() {
    Buffer out(at(0.35));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        float f = 45.0f + 85.0f * std::exp(-t / 0.04f);
        // Phase is summed step by step because the pitch slides from 130 towards 45 Hz; sin(f * t)
        // would bend it wrongly.
        phase += kTau * f / kRate;
        out[i] = std::sin(phase) * std::exp(-t / 0.12f);
    }
    return out;
}

Buffer burst(float seconds, float decay, float cutoff, float highpass, Noise& rnd, float tone, float toneGain) {
    Buffer out(at(seconds));
    float lp = 0, hpPrev = 0, hpOut = 0;
    float a = 1.0f - std::exp(-kTau * cutoff / kRate);
    float r = std::exp(-kTau * highpass / kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        lp += a * (rnd() - lp);
        // The high-pass works on the low-passed noise; with highpass 0, r is 1 and the noise
        // passes through unchanged.
        hpOut = r * (hpOut + lp - hpPrev);
        hpPrev = lp;
        float v = hpOut;
        if (tone > 0) v += toneGain * std::sin(kTau * tone * t);
        out[i] = v * strike(t, 0.001f, decay);
    }
    return out;
}

void reverb(Buffer& b, float wet, bool loop) {
    const int combLen[] = {1116, 1188, 1277, 1356};
    const int apLen[] = {556, 441};
    std::vector<std::vector<float>> comb(4), ap(2);
    for (int i = 0; i < 4; ++i) comb[i].assign(combLen[i], 0);
    for (int i = 0; i < 2; ++i) ap[i].assign(apLen[i], 0);
    std::vector<int> ci(4, 0), ai(2, 0);
    std::vector<float> damp(4, 0);
    Buffer out(b.size());
    // A loop runs twice with the delay lines kept: the first pass only fills them with the end's
    // echo, the second is written out.
    int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < b.size(); ++i) {
            float in = b[i] * 0.25f, sum = 0;
            for (int c = 0; c < 4; ++c) {
                float y = comb[c][ci[c]];
                damp[c] = y * 0.6f + damp[c] * 0.4f;
                comb[c][ci[c]] = in + damp[c] * 0.8f;
                ci[c] = (ci[c] + 1) % combLen[c];
                sum += y;
            }
            for (int a = 0; a < 2; ++a) {
                float y = ap[a][ai[a]];
                ap[a][ai[a]] = sum + y * 0.5f;
                sum = y - sum * 0.5f;
                ai[a] = (ai[a] + 1) % apLen[a];
            }
            if (pass == passes - 1) out[i] = b[i] + sum * wet;
        }
    b.swap(out);
}

// A silent buffer keeps gain 1, avoiding a division by zero. Saturation lifts the loudest sample
// above `peak`: 0.8 comes out near 0.88, while 1 stays 1.
Buffer finish(Buffer b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    float g = m > 0 ? peak / m : 1.0f;
    // A touch of soft saturation glues the mix without audible clipping.
    for (float& v : b) v = std::tanh(v * g * 1.1f) / std::tanh(1.1f);
    return b;
}

std::shared_ptr<AudioClip> lazy(const char* name, std::size_t frames, std::function<Buffer()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    // Set ahead of rendering, so the length is known while no samples exist yet.
    clip->frames = frames;
    clip->render = std::move(make);
    return clip;
}

void fadeEnds(Buffer& b, double in, double out) {
    // Both fades are capped at the buffer's length; in a very short clip they overlap and
    // multiply.
    std::size_t ni = std::min(b.size(), at(in)), no = std::min(b.size(), at(out));
    for (std::size_t i = 0; i < ni; ++i) b[i] *= float(i) / ni;
    for (std::size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / no;
}

Buffer closeLoop(Buffer b, double xf) {
    std::size_t n = std::min(at(xf), b.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        float k = float(i) / n;
        // The first sample becomes the one that followed the new last sample, so the wrap is
        // continuous: with 100 samples and n = 10, b[0] takes old b[90] and the loop now ends on
        // old b[89].
        b[i] = b[i] * k + b[b.size() - n + i] * (1.0f - k);
    }
    b.resize(b.size() - n);
    return b;
}

Buffer chirp(float from, float to, float seconds, float rasp, Noise& rnd) {
    Buffer out(at(seconds));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate, k = t / seconds;
        phase += kTau * (from + (to - from) * k) / kRate;
        float env = std::sin(kPi * k);
        out[i] = (std::sin(phase) + rasp * rnd() * std::sin(phase * 0.5f)) * env * env;
    }
    return out;
}

Buffer rumble(float seconds, float cutoff, float sway, Noise& rnd) {
    Buffer out(at(seconds));
    float lp = 0, lp2 = 0, a = 1.0f - std::exp(-kTau * cutoff / kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        lp += a * (rnd() - lp);
        lp2 += a * (lp - lp2);
        // The gain drifts between 1 - 2 * sway and 1, so a sway up to 0.5 never turns it negative.
        out[i] = lp2 * (1.0f - sway + sway * std::sin(kTau * 0.23f * t) * std::sin(kTau * 0.07f * t + 1.0f));
    }
    return out;
}

}  // namespace content::synth

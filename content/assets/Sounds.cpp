#include "content/assets/Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/assets/Synth.h"

namespace content {

using engine::AudioClip;

using namespace synth;

namespace {

struct Song {
    float bpm;
    int bars;
    double beat() const { return 60.0 / bpm; }
    double length() const { return bars * 4 * beat(); }
};

constexpr Song kMusicSong{112, 8};
constexpr Song kSnowSong{84, 8};
// One second holds whole firing cycles; the cross-fade that closes the loop takes 50 ms off.
const std::size_t kEngineFrames = kRate - at(0.05);

}  // namespace

std::shared_ptr<AudioClip> winJingle() {
    static const auto clip = lazy("win", at(2.4), [] {
        Noise rnd;
        Buffer b(at(2.4));
        // C major, rising: C5 E5 G5 C6, then the chord rings with a high sparkle.
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            mixIn(b, bell(midi(notes[i]), 1.6f), at(i * 0.11), 0.9f, false);
            mixIn(b, pluck(midi(notes[i] - 12), 1.2f, 0.996f, rnd), at(i * 0.11), 0.35f, false);
        }
        for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f})
            mixIn(b, bell(midi(n), 1.9f, 0.8f), at(0.5), n == 88.0f ? 0.35f : 0.55f, false);
        mixIn(b, pad(midi(60), 1.9f), at(0.45), 0.8f, false);
        mixIn(b, pad(midi(67), 1.9f), at(0.45), 0.6f, false);
        reverb(b, 0.35f, false);
        fadeEnds(b, 0.002, 0.25);
        return finish(std::move(b));
    });
    return clip;
}

std::shared_ptr<AudioClip> failSting() {
    static const auto clip = lazy("fail", at(2.2), [] {
        Buffer b(at(2.2));
        // Muted brass: odd-heavy harmonics through a closing filter, sliding down a minor third.
        struct Step {
            float start, dur, from, to;
        };
        const Step steps[] = {{0.0f, 0.32f, 67, 66}, {0.34f, 0.32f, 66, 65}, {0.68f, 1.1f, 65, 62.5f}};
        for (const Step& s : steps) {
            Buffer n(at(s.dur + 0.2f));
            float phase = 0;
            for (std::size_t i = 0; i < n.size(); ++i) {
                float t = float(i) / kRate, k = std::min(1.0f, t / s.dur);
                float f = midi(s.from + (s.to - s.from) * k * k) * (1.0f + 0.006f * std::sin(kTau * 5.5f * t) * k);
                phase += kTau * f / kRate;
                float bright = 0.55f * std::exp(-t / 0.5f) + 0.15f;
                float v = 0;
                for (int h = 1; h <= 7; ++h) v += std::sin(phase * h) * std::pow(bright, float(h - 1)) / h;
                float env = std::min(t / 0.03f, 1.0f) * std::max(0.0f, std::min(1.0f, (s.dur + 0.15f - t) / 0.2f));
                n[i] = v * env;
            }
            mixIn(b, n, at(s.start), 0.6f, false);
            mixIn(b, bass(midi(s.to - 24), s.dur + 0.1f), at(s.start), 0.5f, false);
        }
        reverb(b, 0.25f, false);
        fadeEnds(b, 0.002, 0.3);
        return finish(std::move(b), 0.75f);
    });
    return clip;
}

std::shared_ptr<AudioClip> doorOpen() {
    static const auto clip = lazy("door", at(1.3), [] {
        Noise rnd;
        Buffer b(at(1.3));
        // Air release: bright noise that swells and sighs away.
        Buffer hiss = burst(0.9f, 0.35f, 6000, 900, rnd);
        for (std::size_t i = 0; i < hiss.size(); ++i) hiss[i] *= std::min(1.0f, float(i) / at(0.05));
        mixIn(b, hiss, 0, 0.7f, false);
        // The leaves reach their stops: a dull thump with a little rattle.
        mixIn(b, burst(0.35f, 0.06f, 900, 40, rnd, 85, 1.2f), at(0.78), 1.0f, false);
        mixIn(b, burst(0.15f, 0.025f, 3000, 400, rnd), at(0.8), 0.35f, false);
        reverb(b, 0.15f, false);
        fadeEnds(b, 0.002, 0.1);
        return finish(std::move(b), 0.7f);
    });
    return clip;
}

std::shared_ptr<AudioClip> engineLoop() {
    static const auto clip = lazy("engine", kEngineFrames, [] {
        // One second holds a whole number of firing cycles (every frequency is whole hertz),
        // so the loop point is inaudible.
        Buffer b(kRate);
        Noise rnd;
        const float fire = 32.0f;
        float lp = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = float(i) / kRate;
            float v = 0;
            for (int h = 1; h <= 12; ++h)
                v += std::sin(kTau * fire * h * t + h * 0.7f) * (h % 2 ? 1.0f : 0.6f) / (1.0f + h * 0.5f);
            // Combustion pulses: a throaty rasp, loudest at each firing.
            float pulse = std::pow(0.5f + 0.5f * std::sin(kTau * fire * t), 6.0f);
            lp += 0.08f * (rnd() - lp);
            v += lp * 3.0f * pulse;
            v *= 0.85f + 0.15f * std::sin(kTau * 4.0f * t);  // a slight lope
            b[i] = v;
        }
        // The filtered noise does not repeat exactly: cross-fade the ends to close the loop.
        std::size_t xf = at(0.05);
        for (std::size_t i = 0; i < xf; ++i) {
            float k = float(i) / xf;
            b[i] = b[i] * k + b[b.size() - xf + i] * (1.0f - k);
        }
        b.resize(b.size() - xf);
        return finish(std::move(b), 0.6f);
    });
    return clip;
}

std::shared_ptr<AudioClip> indicatorTick() {
    static const auto clip = lazy("tick", at(0.09), [] {
        Noise rnd;
        Buffer b(at(0.09));
        mixIn(b, burst(0.09f, 0.008f, 9000, 1500, rnd, 2300, 0.5f), 0, 1.0f, false);
        mixIn(b, burst(0.06f, 0.012f, 1800, 200, rnd, 520, 0.6f), at(0.004), 0.6f, false);
        fadeEnds(b, 0.0005, 0.02);
        return finish(std::move(b), 0.6f);
    });
    return clip;
}

std::shared_ptr<AudioClip> music() {
    static const auto clip = lazy("music", at(kMusicSong.length()), [] {
        // A bright, easy-going 8 bars: I - V - vi - IV twice, plucked arpeggios over a soft pad.
        const Song song = kMusicSong;
        Buffer b(at(song.length()));
        Noise rnd;
        const double beat = song.beat();
        const float roots[] = {60, 67, 69, 65, 60, 67, 69, 65};  // C G Am F
        const float thirds[] = {4, 4, 3, 4, 4, 4, 3, 4};
        const float melody[] = {76, 74, 72, 74, 76, 76, 76, -1, 74, 74, 74, -1, 76, 79, 79, -1,
                                76, 74, 72, 74, 76, 76, 76, 76, 74, 74, 76, 74, 72, -1, -1, -1};
        for (int bar = 0; bar < song.bars; ++bar) {
            double t0 = bar * 4 * beat;
            float r = roots[bar], third = r + thirds[bar], fifth = r + 7;
            for (float n : {r - 12, third - 12, fifth - 12})
                mixIn(b, pad(midi(n), float(4 * beat + 0.4)), at(t0), 0.55f, true);
            mixIn(b, bass(midi(r - 24), float(beat * 1.5)), at(t0), 0.9f, true);
            mixIn(b, bass(midi(r - 24), float(beat * 0.9)), at(t0 + 2 * beat), 0.7f, true);
            mixIn(b, bass(midi(fifth - 24), float(beat * 0.9)), at(t0 + 3 * beat), 0.6f, true);
            const float arp[] = {r, third, fifth, r + 12, fifth, third, r + 12, fifth};
            for (int i = 0; i < 8; ++i)
                mixIn(b, pluck(midi(arp[i]), 0.9f, 0.995f, rnd), at(t0 + i * beat * 0.5), 0.32f, true);
            for (int q = 0; q < 4; ++q) {
                float n = melody[(bar % 4) * 8 + q * 2];
                if (n > 0) mixIn(b, bell(midi(n), 1.2f, 0.6f), at(t0 + q * beat), 0.28f, true);
            }
            // Light kit: kick on 1 and 3, a brushed snare on 2 and 4, soft hats on the eighths.
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) mixIn(b, kick(), at(t0 + q * beat), 0.55f, true);
                else mixIn(b, burst(0.2f, 0.07f, 5000, 300, rnd, 190, 0.25f), at(t0 + q * beat), 0.22f, true);
            }
            for (int e = 0; e < 8; ++e)
                mixIn(b, burst(0.05f, 0.012f, 12000, 6000, rnd), at(t0 + e * beat * 0.5), e % 2 ? 0.08f : 0.12f, true);
        }
        reverb(b, 0.22f, true);
        return finish(std::move(b), 0.55f);
    });
    return clip;
}

std::shared_ptr<AudioClip> musicSnow() {
    static const auto clip = lazy("musicSnow", at(kSnowSong.length()), [] {
        // Slower and hushed: celesta over a warm pad, sleigh bells shimmering on the beats.
        const Song song = kSnowSong;
        Buffer b(at(song.length()));
        Noise rnd;
        const double beat = song.beat();
        const float roots[] = {65, 62, 70, 72, 65, 62, 70, 72};  // F Dm Bb C
        const float thirds[] = {4, 3, 4, 4, 4, 3, 4, 4};
        const float tune[] = {77, 76, 74, 72, 74, 72, 69, -1, 74, 72, 70, 69, 72, -1, 67, -1,
                              77, 76, 74, 72, 74, 76, 77, -1, 79, 77, 76, 74, 77, -1, -1, -1};
        for (int bar = 0; bar < song.bars; ++bar) {
            double t0 = bar * 4 * beat;
            float r = roots[bar], third = r + thirds[bar], fifth = r + 7;
            for (float n : {r - 12, third - 12, fifth - 12, r})
                mixIn(b, pad(midi(n), float(4 * beat + 0.6), 3), at(t0), 0.5f, true);
            mixIn(b, bass(midi(r - 24), float(beat * 3.5)), at(t0), 0.7f, true);
            for (int e = 0; e < 8; ++e) {
                float n = tune[(bar % 4) * 8 + e];
                if (n > 0) mixIn(b, bell(midi(n + 12), 1.6f, 0.45f), at(t0 + e * beat * 0.5), 0.3f, true);
            }
            // Sleigh bells: clusters of tiny high bell strikes, a little loose in time.
            for (int q = 0; q < 4; ++q)
                for (int k = 0; k < 5; ++k) {
                    double t = t0 + q * beat + k * 0.018 + 0.006 * rnd();
                    mixIn(b, bell(5200.0f + 900.0f * rnd(), 0.12f, 0.3f), at(t), q % 2 ? 0.05f : 0.08f, true);
                }
        }
        reverb(b, 0.35f, true);
        return finish(std::move(b), 0.5f);
    });
    return clip;
}

namespace {

constexpr double kXf = 0.08;

}  // namespace

std::shared_ptr<AudioClip> reverseBeep() {
    // One second: a beep of half a second, then silence; whole cycles of 1 kHz, so it loops clean.
    static const auto clip = lazy("reverseBeep", at(1.0), [] {
        Buffer b(at(1.0));
        Osc o(1000.0, 0.0);
        for (std::size_t i = 0; i < at(0.5); ++i) {
            float t = float(i) / kRate;
            float env = std::min({1.0f, t / 0.005f, (0.5f - t) / 0.005f});
            b[i] = o.next() * env * 0.6f;
        }
        return finish(std::move(b), 0.5f);
    });
    return clip;
}

std::shared_ptr<AudioClip> brakeHiss() {
    static const auto clip = lazy("brakeHiss", at(0.9), [] {
        Noise rnd;
        Buffer b = burst(0.9f, 0.3f, 7000, 1500, rnd);
        fadeEnds(b, 0.01, 0.2);
        return finish(std::move(b), 0.6f);
    });
    return clip;
}

std::shared_ptr<AudioClip> doorChime() {
    static const auto clip = lazy("doorChime", at(1.4), [] {
        Buffer b(at(1.4));
        mixIn(b, bell(midi(79), 1.0f, 0.5f), 0, 0.8f, false);         // G5
        mixIn(b, bell(midi(76), 1.0f, 0.5f), at(0.35), 0.8f, false);  // E5
        reverb(b, 0.2f, false);
        fadeEnds(b, 0.002, 0.2);
        return finish(std::move(b), 0.6f);
    });
    return clip;
}

std::shared_ptr<AudioClip> horn() {
    // Two reedy tones a major third apart; whole hertz over half a second loop clean.
    static const auto clip = lazy("horn", at(0.5), [] {
        Buffer b(at(0.5));
        for (float f : {330.0f, 416.0f})
            for (int h = 1; h <= 9; ++h) {
                Osc o(f * h, h * 0.3);
                float g = 0.5f / (h * (h % 2 ? 1.0f : 1.6f));
                for (float& v : b) v += o.next() * g;
            }
        return finish(std::move(b), 0.7f);
    });
    return clip;
}

std::shared_ptr<AudioClip> tyreSqueal() {
    static const auto clip = lazy("tyreSqueal", loopFrames(1.0, kXf), [] {
        Noise rnd;
        Buffer b(at(1.0 + kXf));
        float phase = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = float(i) / kRate;
            // A whine that wavers as the tyre grips and slips, over a scrape of noise.
            float f = 1150.0f + 120.0f * std::sin(kTau * 3.1f * t) + 40.0f * rnd();
            phase += kTau * f / kRate;
            b[i] = std::sin(phase) * 0.6f + std::sin(phase * 2.01f) * 0.2f + rnd() * 0.15f;
        }
        return finish(closeLoop(std::move(b), kXf), 0.55f);
    });
    return clip;
}

std::shared_ptr<AudioClip> crashThud() {
    static const auto clip = lazy("crashThud", at(1.0), [] {
        Noise rnd;
        Buffer b(at(1.0));
        mixIn(b, kick(), 0, 1.0f, false);
        mixIn(b, burst(0.5f, 0.12f, 700, 30, rnd, 60, 1.0f), 0, 0.9f, false);
        // Sheet metal and glass after the blow.
        mixIn(b, burst(0.6f, 0.15f, 8000, 2500, rnd), at(0.02), 0.35f, false);
        reverb(b, 0.2f, false);
        fadeEnds(b, 0.001, 0.3);
        return finish(std::move(b), 0.85f);
    });
    return clip;
}

std::shared_ptr<AudioClip> waterSplash() {
    static const auto clip = lazy("waterSplash", at(1.4), [] {
        Noise rnd;
        Buffer b(at(1.4));
        // The plunge is low and dull; the spray that falls back after it hisses.
        mixIn(b, burst(0.5f, 0.18f, 500, 40, rnd, 70, 0.6f), 0, 0.9f, false);
        mixIn(b, burst(1.1f, 0.45f, 6000, 1200, rnd), at(0.08), 0.45f, false);
        reverb(b, 0.25f, false);
        fadeEnds(b, 0.002, 0.4);
        return finish(std::move(b), 0.8f);
    });
    return clip;
}

std::shared_ptr<AudioClip> footsteps() {
    // Two seconds of three walkers out of step with each other.
    static const auto clip = lazy("footsteps", at(2.0), [] {
        Noise rnd;
        Buffer b(at(2.0));
        const double pace[] = {0.52, 0.47, 0.58};
        for (int w = 0; w < 3; ++w)
            for (double t = w * 0.17; t < 2.0; t += pace[w])
                mixIn(b, burst(0.09f, 0.025f, 2500, 120, rnd, 110 + 30 * w, 0.4f), at(t), 0.5f + 0.15f * rnd(), true);
        return finish(std::move(b), 0.5f);
    });
    return clip;
}

std::shared_ptr<AudioClip> rainOnRoof() {
    static const auto clip = lazy("rain", loopFrames(3.0, kXf), [] {
        Noise rnd;
        Buffer b = rumble(float(3.0 + kXf), 2500, 0.1f, rnd);
        // Drops: hundreds of tiny ticks on the metal roof.
        for (int i = 0; i < 900; ++i) {
            double t = (rnd() * 0.5 + 0.5) * 3.0;
            mixIn(b, burst(0.02f, 0.003f, 9000, 2000, rnd), at(t), 0.15f + 0.1f * rnd(), false);
        }
        return finish(closeLoop(std::move(b), kXf), 0.45f);
    });
    return clip;
}

std::shared_ptr<AudioClip> townAmbience() {
    static const auto clip = lazy("town", loopFrames(8.0, kXf), [] {
        Noise rnd;
        Buffer b = rumble(float(8.0 + kXf), 180, 0.5f, rnd);  // traffic streets away
        for (float& v : b) v *= 2.5f;
        for (int i = 0; i < 14; ++i) {
            double t = (rnd() * 0.5 + 0.5) * 7.0;
            float f = 3200.0f + 900.0f * rnd();
            // A bird's short phrase: two or three quick chirps.
            for (int k = 0; k < 2 + (i % 2); ++k)
                mixIn(b, chirp(f, f * 1.25f, 0.07f, 0.0f, rnd), at(t + k * 0.11), 0.12f, false);
        }
        return finish(closeLoop(std::move(b), kXf), 0.4f);
    });
    return clip;
}

std::shared_ptr<AudioClip> harbourAmbience() {
    static const auto clip = lazy("harbour", loopFrames(8.0, kXf), [] {
        Noise rnd;
        Buffer b = rumble(float(8.0 + kXf), 400, 0.8f, rnd);  // water lapping at the quay
        for (float& v : b) v *= 2.0f;
        for (int i = 0; i < 5; ++i) {
            double t = 0.5 + i * 1.4 + 0.3 * rnd();
            // A gull's cry: a falling, raspy call, twice.
            for (int k = 0; k < 2; ++k) mixIn(b, chirp(1500, 900, 0.35f, 0.35f, rnd), at(t + k * 0.4), 0.18f, false);
        }
        reverb(b, 0.3f, false);
        return finish(closeLoop(std::move(b), kXf), 0.4f);
    });
    return clip;
}

void renderAllSounds() {
    for (auto* make :
         {winJingle, failSting, doorOpen, engineLoop, indicatorTick, music, musicSnow, reverseBeep, brakeHiss,
          doorChime, horn, tyreSqueal, crashThud, waterSplash, footsteps, rainOnRoof, townAmbience, harbourAmbience})
        make()->pcm();
}

}  // namespace content

// The game's sounds, synthesised in code when a real device first plays them (nothing is
// downloaded or shipped).
#pragma once
#include <memory>

#include "engine/audio/Audio.h"

namespace content {

// Each clip is made once and shared; all are mono at 44.1 kHz. Their samples are rendered on
// first use (AudioClip::pcm), so a headless or silent run never synthesises anything.
std::shared_ptr<engine::AudioClip> winJingle();      // rising bell arpeggio and chord, under 2.5 s
std::shared_ptr<engine::AudioClip> failSting();      // falling muted-brass phrase, under 2.5 s
std::shared_ptr<engine::AudioClip> doorOpen();       // air hiss, then the door's clunk
std::shared_ptr<engine::AudioClip> engineLoop();     // diesel idle, loops seamlessly
std::shared_ptr<engine::AudioClip> indicatorTick();  // one relay click
std::shared_ptr<engine::AudioClip> music();          // background loop, seamless
std::shared_ptr<engine::AudioClip> musicSnow();      // calmer wintry loop for mode 5, seamless

// Renders every clip now: a window runs it on a thread of its own at start-up, so the first
// level's music is ready before it is played.
void renderAllSounds();

}  // namespace content

// The game's sounds, synthesised in code at first use (nothing is downloaded or shipped).
#pragma once
#include <memory>

#include "engine/audio/Audio.h"

namespace content {

// Each clip is made once and shared; all are mono at 44.1 kHz.
std::shared_ptr<engine::AudioClip> winJingle();      // rising bell arpeggio and chord, under 2.5 s
std::shared_ptr<engine::AudioClip> failSting();      // falling muted-brass phrase, under 2.5 s
std::shared_ptr<engine::AudioClip> doorOpen();       // air hiss, then the door's clunk
std::shared_ptr<engine::AudioClip> engineLoop();     // diesel idle, loops seamlessly
std::shared_ptr<engine::AudioClip> indicatorTick();  // one relay click
std::shared_ptr<engine::AudioClip> music();          // background loop, seamless
std::shared_ptr<engine::AudioClip> musicSnow();      // calmer wintry loop for mode 5, seamless

}  // namespace content

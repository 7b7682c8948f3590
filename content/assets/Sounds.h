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
// The bus and the world around it.
std::shared_ptr<engine::AudioClip> reverseBeep();      // the reversing warning, loops
std::shared_ptr<engine::AudioClip> brakeHiss();        // air brakes letting go at a stop
std::shared_ptr<engine::AudioClip> doorChime();        // two-note chime as the doors open
std::shared_ptr<engine::AudioClip> horn();             // two-tone bus horn, loops while held
std::shared_ptr<engine::AudioClip> tyreSqueal();       // rubber on asphalt, loops
std::shared_ptr<engine::AudioClip> crashThud();        // a heavy body blow
std::shared_ptr<engine::AudioClip> waterSplash();      // a bus-sized plunge into the harbour
std::shared_ptr<engine::AudioClip> footsteps();        // a few people walking, loops
std::shared_ptr<engine::AudioClip> rainOnRoof();       // rain drumming on the roof, loops
std::shared_ptr<engine::AudioClip> townAmbience();     // birds and distant traffic, loops
std::shared_ptr<engine::AudioClip> harbourAmbience();  // gulls and lapping water, loops

// Renders every clip now: a window runs it on a thread of its own at start-up, so the first
// level's music is ready before it is played.
void renderAllSounds();

}  // namespace content

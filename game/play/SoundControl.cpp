#include "game/play/SoundControl.h"

namespace game {

void SoundControl::start() {
    failAudioBool = false;
    winAudioBool = false;
}

void SoundControl::update() {
    if (failAudioBool) failAudio();
    else if (winAudioBool) winAudio();
    if (isMode5) modeSound();
}

void SoundControl::endSound(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip) {
    if (bgSource) bgSource->pause();
    if (source) source->playOneShot(clip);
    invoke(&SoundControl::mute, 2.7);
}

void SoundControl::failAudio() {
    failAudioBool = false;
    endSound(failSource, failClip);
}

void SoundControl::winAudio() {
    winAudioBool = false;
    endSound(winSource, winClip);
}

void SoundControl::modeSound() {
    if (bgSource) {
        bgSource->clip = bgClip1;
        bgSource->play();
    }
    isMode5 = false;
}

void SoundControl::mute() {
    // Everything stops, the bus's own sounds and an end sound still playing included; nothing in
    // the level starts them again.
    music.clear();
    scene().findAll(music);
    for (auto* s : music) s->stop();
}

}  // namespace game

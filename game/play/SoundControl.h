// End sounds of a level and the mode-5 music. Others raise the request flags; this plays the
// sound once and, 2.7 s later, silences every source in the scene.
#pragma once
#include <memory>
#include <vector>

#include "game/shared/Common.h"

namespace game {

class SoundControl : public Component {
public:
    engine::AudioSource* bgSource = nullptr;
    engine::AudioSource* failSource = nullptr;
    engine::AudioSource* winSource = nullptr;
    std::shared_ptr<const engine::AudioClip> failClip;
    std::shared_ptr<const engine::AudioClip> winClip;
    std::shared_ptr<const engine::AudioClip> bgClip1;  // the music of mode 5

    inline static bool failAudioBool = false;
    inline static bool winAudioBool = false;

    std::vector<engine::AudioSource*> music;  // what the last mute stopped

    inline static bool isMode5 = false;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        failAudioBool = false;
        winAudioBool = false;
        isMode5 = false;
    }

    void start() override;
    void update() override;

    void failAudio();
    void winAudio();
    void modeSound();
    void mute();

private:
    void endSound(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace game

// End sounds of a level and the mode-5 music.
#pragma once
#include "game/shared/Common.h"

namespace game {

class SoundControl : public Component {
public:
    inline static bool failAudioBool = false;
    inline static bool winAudioBool = false;
    inline static bool isMode5 = false;
};

}  // namespace game

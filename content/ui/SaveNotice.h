// The line that tells the player their progress is not being saved (full disk, read-only folder).
#pragma once
#include "content/ui/Palette.h"
#include "engine/core/Component.h"

namespace content::ui {

// Sits on an object that stays live and shows `box` with the store's notice while saving fails.
class SaveNotice : public engine::Component {
public:
    GameObject* box = nullptr;
    engine::UIText* text = nullptr;
    void update() override;
};

// A hidden banner `fromTop` pixels below the top of `canvas` (its centre), shown by its
// SaveNotice while saving fails.
SaveNotice& addSaveNotice(Scene& s, GameObject* canvas, float fromTop);

}  // namespace content::ui

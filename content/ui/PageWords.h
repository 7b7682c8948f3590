// What the web page around the game shows itself: before the game has started, and over it.
// The web build writes their translations from po/ into the page's script, and stops when one
// is missing.
#pragma once
#include "engine/ui/Translate.h"

namespace content::ui {

inline constexpr const char* kPageWords[] = {
    engine::N_("Loading…"),
    engine::N_("Rotate your phone to drive in landscape"),
};

}  // namespace content::ui

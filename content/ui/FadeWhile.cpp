#include "content/ui/FadeWhile.h"

namespace content::ui {

void FadeWhile::lateUpdate() {
    const bool hide = when && when();
    if (group_.empty())
        for (engine::GameObject* r : roots) group_.collect(r);
    // Again every frame while hidden: what repaints an element (a clock turning red) must not
    // bring it back.
    if (hide || hidden_) group_.apply(hide ? 0.0f : 1.0f);
    hidden_ = hide;
}

}  // namespace content::ui

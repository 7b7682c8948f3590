/*
 * Offers a button for allowing tilt steering and tells the platform where it stands in the window.
 * Each update decides whether the button is wanted, shows or hides it, then reports its touch
 * area, or an empty rectangle when a tap should not count.
 */
#include "content/ui/TiltAsk.h"

#include "content/ui/Icons.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/shared/SavedKeys.h"

namespace content::ui {

void TiltAsk::update() {
    bool wanted = input().tiltNeedsAsking && prefs().getInt(game::keys::Tilt) == 1;
    if (button && button->activeSelf() != wanted) button->setActive(wanted);
    engine::UIRectF at{};
    // Not while a panel holds the game: a tap there is the panel's.
    const engine::Time& t = engine().time();
    if (wanted && button && button->isLive() && t.timeScale > 0 && !t.held()) {
        const engine::UISystem& ui = engine().ui();
        engine::UIRectF r = ui.touchRect(*button->getComponent<engine::RectTransform>());
        glm::vec2 p = ui.toWindow({r.x, r.y});
        // Sizes need the scale too: 200 wide at scale 1.5 is 300 in the window.
        at = {p.x, p.y, r.w * ui.scale(), r.h * ui.scale()};
    }
    tellPage(at);
}

// Withdraws the area, so it does not outlive the button.
void TiltAsk::onDestroy() { tellPage({}); }

void TiltAsk::tellPage(const engine::UIRectF& r) {
    // Only changes are passed on, though update calls this every time.
    if (r.x == told_.x && r.y == told_.y && r.w == told_.w && r.h == told_.h) return;
    told_ = r;
    if (auto& tell = engine().platform().tiltAskAt) tell(r.x, r.y, r.w, r.h);
}

TiltAsk& addTiltAsk(Scene& s, GameObject* parent, Place p, float fontSize) {
    // The component sits on a holder, not on the button, so it still runs to show the button again
    // after hiding it.
    GameObject& holder = s.create("TiltAsk", parent);
    auto& ask = holder.addComponent<TiltAsk>();
    // The page does the asking from the tap itself; the game has nothing to add.
    ask.button = &button(s, &holder, "AllowTiltBtn", "Allow tilt steering", p,
                         {.color = colors::warn, .fontSize = fontSize, .textColor = colors::textDark}, [] {});
    leadIcon(s, *ask.button, icons::tilt(), colors::textDark);
    ask.button->setActive(false);
    return ask;
}

}  // namespace content::ui

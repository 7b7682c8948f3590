#include "game/outreach/GamelinkBTN.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTN::start() { first(); }

void GamelinkBTN::update() {
    const engine::Input& in = input();
    bool touched = !in.pointerEvents().empty() || in.pointerHeld();
    for (int k = 0; k < static_cast<int>(engine::Key::Count) && !touched; ++k)
        touched = in.key(static_cast<engine::Key>(k));
    if (touched) lastInput_ = time().time;
}

void GamelinkBTN::first() { showOnly(0); }
void GamelinkBTN::secnd() { showOnly(1); }
void GamelinkBTN::third() { showOnly(2); }
void GamelinkBTN::forth() { showOnly(3); }

void GamelinkBTN::showOnly(int index) {
    static constexpr void (GamelinkBTN::*steps[])() = {&GamelinkBTN::first, &GamelinkBTN::secnd, &GamelinkBTN::third,
                                                       &GamelinkBTN::forth};
    // Resting: this turn waits; a pop every step is most of what an idle menu costs to draw.
    if (time().time - lastInput_ >= kRestAfter) {
        invoke(steps[index], kStepSeconds);
        return;
    }
    GameObject* buttons[] = {btn1, btn2, btn3, btn4};
    // Hide the ones before, show and restart the chosen one, then hide the ones after: a
    // button's tween only ever restarts while it is on screen.
    for (int i = 0; i < index; ++i) hide(buttons[i]);
    if (GameObject* shown = buttons[index]) {
        shown->setActive(true);
        if (auto* tween = shown->getComponent<engine::TweenPlayer>()) tween->restart();
    }
    for (int i = index + 1; i < 4; ++i) hide(buttons[i]);
    invoke(steps[(index + 1) % 4], kStepSeconds);
}

void GamelinkBTN::promoOne() { openPromo(*this, settings().bannerPromoOne); }
void GamelinkBTN::promoTwo() { openPromo(*this, settings().bannerPromoTwo); }
void GamelinkBTN::promoThree() { openPromo(*this, settings().bannerPromoThree); }
void GamelinkBTN::promoFour() { openPromo(*this, settings().bannerPromoFour); }

}  // namespace game

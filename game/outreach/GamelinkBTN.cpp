#include "game/outreach/GamelinkBTN.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTN::start() { first(); }

void GamelinkBTN::first() { showOnly(0, &GamelinkBTN::secnd); }
void GamelinkBTN::secnd() { showOnly(1, &GamelinkBTN::third); }
void GamelinkBTN::third() { showOnly(2, &GamelinkBTN::forth); }
void GamelinkBTN::forth() { showOnly(3, &GamelinkBTN::first); }

void GamelinkBTN::showOnly(int index, void (GamelinkBTN::*next)()) {
    GameObject* buttons[] = {btn1, btn2, btn3, btn4};
    // Hide the ones before, show and restart the chosen one, then hide the ones after: a
    // button's tween only ever restarts while it is on screen.
    for (int i = 0; i < index; ++i) hide(buttons[i]);
    if (GameObject* shown = buttons[index]) {
        shown->setActive(true);
        if (auto* tween = shown->getComponent<engine::TweenPlayer>()) tween->restart();
    }
    for (int i = index + 1; i < 4; ++i) hide(buttons[i]);
    invoke(next, kStepSeconds);
}

void GamelinkBTN::promoOne() { openPromo(*this, settings().bannerPromoOne); }
void GamelinkBTN::promoTwo() { openPromo(*this, settings().bannerPromoTwo); }
void GamelinkBTN::promoThree() { openPromo(*this, settings().bannerPromoThree); }
void GamelinkBTN::promoFour() { openPromo(*this, settings().bannerPromoFour); }

}  // namespace game

/*
 * Runs the garage screen on top of the stored preferences, which hold the coins, the owned items
 * and the chosen bus, paint and tyres. start() clears the screen state and puts the stored bus on
 * display, next() and previous() move the static busIndex, and update() works out the buttons
 * afresh from that index and from owns(). The shop sets settingOpen, which suspends that button
 * work until closeBusSetting(). Each purchase compares the stored coins with the price, then
 * either records ownership and calls pay(), or turns the price red and starts the shortfall
 * notice.
 */
#include "game/frontend/carSelection.h"

#include "game/frontend/ScriptManager.h"

namespace game {

namespace {
// pick() returns references, so its empty results need to outlive the call; a temporary list would
// leave the caller with a dangling reference.
const std::vector<GameObject*> kNoObjects;
const MaterialList kNoMaterials;

// An owned item's lock stays on screen at this alpha; it is faded, not hidden.
constexpr float kDimmedAlpha = 0.3f;

void dim(GameObject* lock) {
    if (!lock) return;
    if (auto* img = lock->getComponent<engine::UIImage>()) img->color.a = kDimmedAlpha;
}

// Per-bus field n = 1 … 4; anything else is an empty list.
template <class T>
const T& pick(int n, const T& a, const T& b, const T& c, const T& d, const T& none) {
    switch (n) {
        case 1: return a;
        case 2: return b;
        case 3: return c;
        case 4: return d;
        default: return none;
    }
}
}  // namespace

// Zero doubles as "nothing to sell": purchaseBus() returns on it, which covers bus index 0 and an
// index out of range.
int carSelection::busPrice(int index) {
    switch (index) {
        case 1: return 500;
        case 2: return 1000;
        case 3: return 1500;
        default: return 0;
    }
}

// Preference keys count buses from 1, so index 2 reads busOwned(3). An index out of range is
// refused before a key is built from it.
bool carSelection::owns(int index) const {
    if (index == 0) return true;
    return index >= 1 && index < keys::kBusCount && prefs().getInt(keys::busOwned(index + 1)) == 1;
}

const std::vector<GameObject*>& carSelection::doors(int n) const {
    return pick(n, bus1doors, bus2doors, bus3doors, bus4doors, kNoObjects);
}
const MaterialList& carSelection::paints(int n) const {
    return pick(n, bus1Mat, bus2Mat, bus3Mat, bus4Mat, kNoMaterials);
}
const std::vector<GameObject*>& carSelection::tyres(int n) const {
    return pick(n, bus1Tyres, bus2Tyres, bus3Tyres, bus4Tyres, kNoObjects);
}
const std::vector<GameObject*>& carSelection::paintLocks(int n) const {
    return pick(n, Bus1TLock, bus2TLock, bus3TLock, bus4TLock, kNoObjects);
}
const std::vector<GameObject*>& carSelection::tyreLocks(int n) const {
    return pick(n, tyresLock1, tyresLock2, tyresLock3, tyresLock4, kNoObjects);
}

void carSelection::awake() { publish(instance, this); }
void carSelection::onDestroy() { withdraw(instance, this); }

// The models are all hidden first because checkbuses_Cond() shows one bus but hides none.
void carSelection::start() {
    active = false;
    isSelect = true;
    settingOpen = false;
    settingbtnbool = false;
    engine().time().timeScale = 1.0;
    hideAll(buses);
    checkbuses_Cond();
    unlockTextures();
    scores = prefs().getInt(keys::Coins);
    setText(coinsTxt, std::to_string(scores));
}

void carSelection::checkbuses_Cond() {
    // The garage opens on the stored bus only when it is owned; otherwise on bus 1, stored
    // too, so a bus browsed to but never bought can never be the one driven.
    int stored = prefs().getInt(keys::Bus);
    if (stored >= 0 && stored < keys::kBusCount && owns(stored)) {
        busIndex = stored;
    } else {
        busIndex = 0;
        prefs().setInt(keys::Bus, 0);
    }
    show(at(buses, busIndex));

    int n = busIndex + 1;
    // The stored index counts from 0 and putPaint() from 1: a stored 2 puts on scheme 3. A value
    // outside 0 to 2 leaves the model's paint as it is.
    int v = prefs().getInt(keys::textureIndex(n));
    if (v >= 0 && v <= 2) putPaint(n, v + 1);
    if (busIndex == 0 && prefs().getInt(keys::tyreB1) == 0) putTyres(1, 1);
}

void carSelection::update() {
    // Comes before the early returns so that prices refused inside the shop also get their colour
    // back while it is open.
    restorePrices();
    // busSetting() has hidden the browsing buttons; going on from here would bring them back over
    // the shop on the next frame.
    if (settingOpen) return;
    if (busIndex < 0 || busIndex >= keys::kBusCount) return;
    if (owns(busIndex)) {
        hide(purchaseBtn);
        hide(purchaseTxtBtn);
        show(selectBtn);
        show(busSettingBtn);
        if (busIndex > 0) setText(purchaseTxt, "");
    } else {
        show(purchaseBtn);
        show(purchaseTxtBtn);
        setText(purchaseTxt, std::to_string(busPrice(busIndex)));
        hide(selectBtn);
        hide(busSettingBtn);
    }
    setShown(previousBtn, busIndex != 0);
    setShown(nextBtn, busIndex != keys::kBusCount - 1);
}

// The browsed bus is stored at once, owned or not; checkbuses_Cond() falls back to index 0 at the
// next start if it was not bought.
void carSelection::showBus() {
    hideAll(buses);
    show(at(buses, busIndex));
    prefs().setInt(keys::Bus, busIndex);
}

void carSelection::next() {
    // The cast comes before the subtraction, so an empty list gives -1 and the index stays put,
    // where an unsigned size would wrap round.
    int last = static_cast<int>(buses.size()) - 1;
    if (busIndex < last) {
        show(previousBtn);
        ++busIndex;
    }
    if (busIndex == last) hide(nextBtn);
    showBus();
}

void carSelection::previous() {
    if (busIndex > 0) {
        show(nextBtn);
        --busIndex;
        if (busIndex == 0) hide(previousBtn);
    }
    showBus();
}

// Does not write the chosen bus, since browsing has already stored it. The notice is ended before
// the registry test, so it goes away even when there are no panels to switch.
void carSelection::select() {
    endShortfallNotice();
    show(DummyPlaybtn);
    if (!ScriptManager::instance) return;
    showAll(ScriptManager::instance->LevelSelection);
    hideAll(ScriptManager::instance->CarSelection);
}

void carSelection::back() {
    endShortfallNotice();
    show(DummyPlaybtn);
    // Set before the registry test, so it records the exit even if no panel changes; start()
    // clears it.
    active = true;
    if (!ScriptManager::instance) return;
    showAll(ScriptManager::instance->Mainmenu);
    hideAll(ScriptManager::instance->CarSelection);
}

// Takes the balance from the preferences, not from scores, so an outdated display value cannot be
// written back. It does not test for enough coins: callers do that first. Widening before the
// negation keeps the sign change from overflowing.
void carSelection::pay(int price) {
    scores = keys::coinsAfter(prefs().getInt(keys::Coins), -static_cast<long long>(price));
    setText(coinsTxt, std::to_string(scores));
    prefs().setInt(keys::Coins, scores);
}

void carSelection::purchaseBus() {
    int price = busPrice(busIndex);
    if (price == 0) return;
    // An exact balance is enough: at index 2 with 1000 coins, busOwned(3) becomes 1 and 1000 is
    // paid.
    if (prefs().getInt(keys::Coins) >= price) {
        prefs().setInt(keys::busOwned(busIndex + 1), 1);
        pay(price);
    } else {
        warnPrice(purchaseTxt);
        startRoutine(lessCoins());
    }
}

void carSelection::warnPrice(engine::UIText* price) {
    if (!price) return;
    const double until = time().time + priceWarnSeconds;
    // One entry per text matters: a second entry would save the warning red as the original colour
    // and restore that. With the default 2 seconds, refusals at 10.0 and 11.5 keep the price red
    // until 13.5.
    for (auto& w : warned_)
        if (w.text == price) {
            w.until = until;  // a second refusal keeps it red from now
            return;
        }
    // The original colour is copied into the entry before the next line overwrites it.
    warned_.push_back({price, price->color, until});
    price->color = priceWarnColor;
}

// Checked every frame the garage is live, so a price left red when the garage closed is put
// back as soon as it shows again.
void carSelection::restorePrices() {
    const double now = time().time;
    // The predicate also does the restoring: an entry whose time has come gets its colour back in
    // the same pass that drops it.
    std::erase_if(warned_, [now](const WarnedPrice& w) {
        if (now < w.until) return false;
        w.text->color = w.ink;
        return true;
    });
}

// The notice's own hide step is a routine of this object, which stops with the garage: the notice
// goes with the screen it was about.
void carSelection::endShortfallNotice() {
    // A lessCoins() stopped between its two waits never reaches its own hide, so the panel is
    // hidden by hand afterwards.
    stopAllRoutines();
    hide(enoughCoinpannel);
}

Routine carSelection::lessCoins() {
    co_await engine::waitSeconds(0.001);
    show(enoughCoinpannel);
    co_await engine::waitSeconds(0.5);
    hide(enoughCoinpannel);
}

// Scheme 1 has no lock, so lock 0 belongs to scheme 2 and lock 1 to scheme 3. Repeating the call
// is harmless because dim() sets a fixed alpha.
void carSelection::unlockTextures() {
    for (int n = 1; n <= keys::kBusCount; ++n) {
        if (prefs().getInt(keys::paintOwned(n, 2)) == 1) dim(at(paintLocks(n), 0));
        if (prefs().getInt(keys::paintOwned(n, 3)) == 1) dim(at(paintLocks(n), 1));
    }
}

// Tyre keys hold the set number where paint keys hold 1, so set 3 counts as owned when its key
// reads 3, as tyreButton() writes it.
void carSelection::unlockTyres() {
    for (int n = 1; n <= keys::kBusCount; ++n) {
        if (prefs().getInt(keys::tyreOwned(n, 2)) == 2) dim(at(tyreLocks(n), 0));
        if (prefs().getInt(keys::tyreOwned(n, 3)) == 3) dim(at(tyreLocks(n), 1));
    }
}

// Changes the display model alone, body and first two doors; storing the choice is left to the
// caller. Bus 2 with scheme 3 takes material 2 of its own list and body 1.
void carSelection::putPaint(int n, int k) {
    auto m = materialAt(paints(n), k - 1);
    repaint(at(busesText, n - 1), m);
    repaint(at(doors(n), 0), m);
    repaint(at(doors(n), 1), m);
}

// Unlike paint, the tyre materials are one list shared by the four buses.
void carSelection::putTyres(int n, int k) { repaintAll(tyres(n), materialAt(tyresMat, k - 1)); }

void carSelection::busSetting() {
    for (auto* g : {busSettingBtn, nextBtn, previousBtn, selectBtn, purchaseBtn, backBtn, purchaseTxtBtn}) hide(g);
    show(OkBtn);
    settingOpen = true;
    show(tyresImg);
    // The groups are all hidden before one is shown, as the shop may last have been open for
    // another bus.
    hideAll(busesTyres);
    show(at(busesTyres, busIndex));
    show(textureImg);
    hideAll(busTextBtns);
    show(at(busTextBtns, busIndex));
    unlockTyres();
    unlockTextures();
}

void carSelection::closeBusSetting() {
    show(busSettingBtn);
    // Bus 0 gets only its next button back, because busSetting() hid the previous one and it has
    // to stay hidden there.
    switch (busIndex) {
        case 0: show(nextBtn); break;
        case 1:
        case 2:
            show(nextBtn);
            show(previousBtn);
            break;
        case 3:
            hide(nextBtn);
            show(previousBtn);
            break;
        default: break;
    }
    show(backBtn);
    // From here update() takes over again and brings back the select or purchase buttons, which
    // this method does not show.
    settingOpen = false;
    endShortfallNotice();
    hide(OkBtn);
    hide(tyresImg);
    hide(textureImg);
}

void carSelection::paintButton(int n, int k) {
    auto& p = prefs();
    // Scheme 1 is free, so it has neither an ownership key nor a coin test.
    if (k == 1) {
        putPaint(n, 1);
        p.setInt(keys::busPaint(n), 1);
        p.setInt(keys::textureIndex(n), 0);
        return;
    }
    // Scheme 2 costs the same on every bus, scheme 3 likewise.
    int price = k == 2 ? kPaintPrice2 : kPaintPrice3;
    std::string ownedKey = keys::paintOwned(n, k);
    // Ownership is tested before coins, so pressing an owned scheme again refits it without
    // charge. Two keys record the choice: scheme 3 stores 3 in busPaint and 2 in textureIndex, the
    // one checkbuses_Cond() reads.
    if (p.getInt(ownedKey) == 1) {
        putPaint(n, k);
        p.setInt(keys::busPaint(n), k);
        p.setInt(keys::textureIndex(n), k - 1);
    } else if (p.getInt(keys::Coins) >= price) {
        putPaint(n, k);
        p.setInt(ownedKey, 1);
        p.setInt(keys::busPaint(n), k);
        pay(price);
        // Has to follow the ownership write above, which it reads back to decide which locks to
        // dim.
        unlockTextures();
        p.setInt(keys::textureIndex(n), k - 1);
    } else {
        // Both indices drop by one: bus 3 with scheme 2 marks the text at [2][1].
        warnPrice(paintPriceTxts[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k - 1)]);
        startRoutine(lessCoins());
    }
}

void carSelection::selectTyre1() {
    if (busIndex >= 0 && busIndex < keys::kBusCount) {
        putTyres(busIndex + 1, 1);
        // A 0 here is what makes checkbuses_Cond() fit set 1 on bus 1 when the garage next starts.
        if (busIndex == 0) prefs().setInt(keys::tyreB1, 0);
        unlockTyres();
    }
    prefs().setInt(keys::Tyre, 1);
}

void carSelection::tyreButton(int k, int price) {
    // Charging for a bus the garage cannot show would take coins for nothing.
    if (busIndex < 0 || busIndex >= keys::kBusCount) return;
    auto& p = prefs();
    int n = busIndex + 1;
    std::string ownedKey = keys::tyreOwned(n, k);
    // The marker is the set number itself, matching the test in unlockTyres(); an owned set is
    // refitted without payment.
    if (p.getInt(ownedKey) == k) {
        putTyres(n, k);
        p.setInt(keys::Tyre, k);
    } else if (p.getInt(keys::Coins) >= price) {
        putTyres(n, k);
        p.setInt(ownedKey, k);
        pay(price);
        unlockTyres();
        if (k == 3 && n == 1) p.setInt(keys::tyreB1, 3);
        p.setInt(keys::Tyre, k);
    } else {
        // Refused: "Tyre" keeps the last set actually owned, so the level never fits an unpaid set.
        warnPrice(tyrePriceTxts[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k - 1)]);
        startRoutine(lessCoins());
    }
}

}  // namespace game

/*
 * Drives the main menu from the loading pictures to the garage and keeps the sound and control
 * choices in the prefs. awake() and start() decide from static flags left by other screens whether
 * the loading phase runs; update() plays it while loadingMain holds and also watches the back key,
 * whose press lateUpdate() turns into the quit dialog. The sound and control buttons store their
 * choice and then refresh the highlights through shared helpers. The rate-us dialog finds its
 * parts by fixed position in rateusObjs.
 */
#include "game/frontend/MainMenu.h"

#include <algorithm>

#include "game/frontend/LoadingTimeline.h"
#include "game/frontend/Outfit.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"
#include "game/outreach/Ads_Manager.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/Network.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/play/LevelManager.h"

namespace game {

namespace {
// The bus goes at 5.3 s and the panel at 5.5 s, so the dropped passenger stands alone for 0.2 s.
constexpr LoadingTimeline kLoading{.passengerGone = 3.0, .passengerDropped = 5.3, .done = MainMenu::kLoadingSeconds};

void interstitial() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->ShowInterstitial();
}
}  // namespace

void MainMenu::awake() {
    // Back from the garage in an earlier visit: no loading phase this time.
    if (carSelection::active) {
        show(mainmenu);
        loadingMain = false;
    }
    // With nextPress set, the menu and garage groups are put away and the level grid opens at
    // once.
    if (LevelManager::nextPress && ScriptManager::instance) {
        hideAll(ScriptManager::instance->Mainmenu);
        hideAll(ScriptManager::instance->CarSelection);
        showAll(ScriptManager::instance->LevelSelection);
    }
}

void MainMenu::start() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->ShowSmallAdmobBanner();
    once = true;
    // Every start, without touching the other two: readers pick the first mode that holds 1.
    prefs().setInt(keys::Btn, 1);
    if (prefs().getInt(keys::interact) == 1) disableRateUs();
    // This overwrites the false that awake() may have set, so the backMain and
    // carSelection::active checks must come after it to skip the loading phase.
    loadingMain = true;
    // If the panel is already showing, the advert goes out now; otherwise update() sends it on its
    // first loading frame. once keeps it to a single advert per start().
    if (loadingPanel && loadingPanel->isLive() && once) {
        interstitial();
        once = false;
    }
    if (backMain) {
        loadingMain = false;
        backMain = false;
    }
    if (prefs().getInt(keys::startGamechck) == 0) {
        if (Services::analytics) Services::analytics->send(Analytics::Event::GameStart, 0);
        prefs().setInt(keys::startGamechck, 1);
    }
    timer = 0.0;
    engine().time().timeScale = 1.0;

    if (prefs().getInt(keys::SoundOn) == 1) showSoundOn();
    else if (prefs().getInt(keys::SoundOff) == 1) showSoundOff();

    highlightControl(prefs().getInt(keys::Tilt) == 1 ? tiltBtn : btnBtn);

    if (carSelection::active) {
        hide(loadingPanel);
        loadingMain = false;
    }
}

void MainMenu::update() {
    // Read before the loading check, so the coin text follows the stored sum even when no loading
    // phase runs.
    scores = prefs().getInt(keys::Coins);
    setText(coinsTxt, std::to_string(scores));
    if (!loadingMain) return;
    if (once) {
        interstitial();
        once = false;
    }
    timer += time().deltaTime;
    show(loadingPanel);
    // loadingMain is not lowered when the panel is done, so the back-key check below keeps running
    // on later frames.
    if (kLoading.play(timer, passenger, passengerDrop, bus)) {
        show(mainmenu);
        hide(loadingPanel);
    }
    // Without a connection the back key is ignored: the quit dialog carries store links; nor where
    // the platform cannot quit (a page cannot close its own tab). Only a press begun on the bare
    // menu is the menu's; one that closes a panel or an advert is theirs. The dialog opens after
    // the frame's other back-key handlers, which would close it again.
    quitOnBack_ = input().keyDown(engine::Key::Escape) && online() && menuOnTop() && engine().platform().canQuit;
}

void MainMenu::lateUpdate() {
    if (quitOnBack_) show(quitPanel);
    // Cleared every frame, since update() can return before it writes the flag again, and an old
    // press would then reopen the dialog.
    quitOnBack_ = false;
}

void MainMenu::play() {
    show(DummyPlaybtn);
    if (!ScriptManager::instance) return;
    hideAll(ScriptManager::instance->Mainmenu);
    showAll(ScriptManager::instance->CarSelection);
}

void MainMenu::openSetting() {
    show(settingPanel);
    auto& p = prefs();
    if (p.getInt(keys::SoundOn) != 1 && p.getInt(keys::SoundOff) != 1) {
        // First opening: sound on becomes the stored choice.
        p.setInt(keys::SoundOff, 0);
        p.setInt(keys::SoundOn, 1);
    }
    if (p.getInt(keys::SoundOn) == 1) showSoundOn();
    else showSoundOff();

    // After wheel() and a new start(), Wheel and Btn both hold 1, and Btn is picked because it is
    // asked first.
    GameObject* current = p.getInt(keys::Tilt) == 1    ? tiltBtn
                          : p.getInt(keys::Btn) == 1   ? btnBtn
                          : p.getInt(keys::Wheel) == 1 ? wheelbtn
                                                       : nullptr;
    if (current) {
        highlightControl(current);
        tint(current, kChosen);
    }
}

void MainMenu::closeSetting() { hide(settingPanel); }

void MainMenu::soundOn() {
    engine().audio().setPaused(false);
    // The two keys are written together so that one holds 1 and the other 0; start() and
    // openSetting() ask SoundOn first, so a leftover 1 there would hide a later mute.
    prefs().setInt(keys::SoundOn, 1);
    prefs().setInt(keys::SoundOff, 0);
    showSoundOn();
}

void MainMenu::mute() {
    engine().audio().setPaused(true);
    prefs().setInt(keys::SoundOff, 1);
    prefs().setInt(keys::SoundOn, 0);
    showSoundOff();
}

void MainMenu::tilt() {
    // All three keys are written, so a single mode holds 1 until the next start() sets Btn again.
    prefs().setInt(keys::Tilt, 1);
    prefs().setInt(keys::Btn, 0);
    prefs().setInt(keys::Wheel, 0);
    highlightControl(tiltBtn);
    for (auto* g : {wheelbtn, tiltBtn, btnBtn}) tint(g, g == tiltBtn ? kChosen : kNotChosen);
}

void MainMenu::btn() {
    prefs().setInt(keys::Tilt, 0);
    prefs().setInt(keys::Btn, 1);
    prefs().setInt(keys::Wheel, 0);
    highlightControl(btnBtn);
    for (auto* g : {btnBtn, tiltBtn, wheelbtn}) tint(g, g == btnBtn ? kChosen : kNotChosen);
}

void MainMenu::wheel() {
    prefs().setInt(keys::Wheel, 1);
    prefs().setInt(keys::Tilt, 0);
    prefs().setInt(keys::Btn, 0);
    highlightControl(wheelbtn);
    for (auto* g : {btnBtn, tiltBtn, wheelbtn}) tint(g, g == wheelbtn ? kChosen : kNotChosen);
}

void MainMenu::quitOpen() { show(quitPanel); }
void MainMenu::quitYes() { engine().quit(); }
void MainMenu::quitNo() { hide(quitPanel); }
void MainMenu::yes() {
    engine().quit();
    once = false;
}
void MainMenu::no() { show(quitPanel); }

void MainMenu::privacyPolicy() { openLink(settings().privacyPolicyLink); }
void MainMenu::moreGames() { openLink(settings().moreGamesLink); }

void MainMenu::rateUs() {
    show(at(rateusObjs, 0));
    // The handle is kept so that closing the dialog within three seconds can cancel the late
    // element.
    stopme = startRoutine(activeClose());
}

void MainMenu::AllBtnPress(const std::string& btns) {
    if (btns == "onestar") {
        showStars(1, 1);
    } else if (btns == "twostar") {
        showStars(2, 1);
    } else if (btns == "threestar") {
        showStars(3, 1);
    } else if (btns == "fourstar") {
        showStars(4, 2);
    } else if (btns == "fivestar") {
        showStars(5, 2);
    } else if (btns == "ratelink" || btns == "nothanks") {
        if (btns == "ratelink" && engine().platform().openUrl) engine().platform().openUrl(settings().storeLink);
        hideAll(filledStars);
        // The link closes the high-rating follow-up, "no thanks" the low-rating one.
        hide(at(rateusObjs, btns == "ratelink" ? 2 : 1));
        hide(at(rateusObjs, 0));
        hide(at(rateusObjs, 3));
        // Without this, activeClose() would show element 3 after the dialog has been put away.
        stopRoutine(stopme);
        // The first answer stores interact as 1, and start() then disables the rate-us button on
        // later visits.
        if (prefs().getInt(keys::interact) == 0) {
            disableRateUs();
            prefs().setInt(keys::interact, 1);
        }
    } else if (btns == "close") {
        // Storing 0 leaves the rate-us button usable at the next start().
        prefs().setInt(keys::interact, 0);
        hideAll(filledStars);
        for (int i = 0; i <= 3; ++i) hide(at(rateusObjs, i));
        stopRoutine(stopme);
    }
}

Routine MainMenu::activeClose() {
    co_await engine::waitSeconds(3.0);
    show(at(rateusObjs, 3));
}

// openLink() starts this when there is no connection, so the half-second panel answers a link
// press there, not a lack of coins.
Routine MainMenu::lessCoins() {
    co_await engine::waitSeconds(0.001);
    show(enoughCoinpannel);
    co_await engine::waitSeconds(0.5);
    hide(enoughCoinpannel);
}

bool MainMenu::menuOnTop() const {
    auto up = [](const GameObject* g) { return g && g->isLive(); };
    if (up(settingPanel) || up(quitPanel) || (!rateusObjs.empty() && up(rateusObjs[0]))) return false;
    // A full-screen advert holds game time while it is up.
    if (time().held()) return false;
    const ScriptManager* reg = ScriptManager::instance;
    // With no registry the menu counts as on top; otherwise each entry must be live, and a null
    // one fails the test.
    return !reg || std::all_of(reg->Mainmenu.begin(), reg->Mainmenu.end(), up);
}

// The settings file may force the answer, as it does for the adverts.
bool MainMenu::online() const { return networkReachable(engine()); }

void MainMenu::openLink(const std::string& url) {
    if (online()) {
        if (engine().platform().openUrl) engine().platform().openUrl(url);
    } else {
        startRoutine(lessCoins());
    }
}

void MainMenu::disableRateUs() {
    if (auto* g = at(rateusObjs, 4))
        if (auto* b = g->getComponent<engine::UIButton>()) b->interactable = false;
    tint(at(rateusObjs, 5), kGrey);
    if (auto* g = at(rateusObjs, 6))
        if (auto* t = g->getComponent<engine::UIText>()) t->color = kGrey;
}

void MainMenu::showSoundOn() {
    playTween(soundBtn ? &soundBtn->gameObject() : nullptr);
    pauseTween(muteBtn ? &muteBtn->gameObject() : nullptr);
    // Setting the audio here as well lets start() apply the stored choice without a button press.
    engine().audio().setPaused(false);
}

void MainMenu::showSoundOff() {
    pauseTween(soundBtn ? &soundBtn->gameObject() : nullptr);
    playTween(muteBtn ? &muteBtn->gameObject() : nullptr);
    engine().audio().setPaused(true);
}

// Moves only the tweens; colours are left to the callers, and start() sets none.
void MainMenu::highlightControl(GameObject* current) {
    for (auto* g : {tiltBtn, wheelbtn, btnBtn}) {
        if (g == current) playTween(g);
        else pauseTween(g);
    }
}

// Four stars light entries 0 to 3 and open follow-up 2; three light entries 0 to 2 and open
// follow-up 1.
void MainMenu::showStars(int count, int followUp) {
    // Stars are only ever added: a lower rating after a higher one keeps the extra stars.
    for (int i = 0; i < count; ++i) show(at(filledStars, i));
    show(at(rateusObjs, followUp));
}

}  // namespace game

/*
 * Puts the game's adverts behind one object that outlives scene changes. start() tests the network
 * and, when it is there, InitializeAds() creates the two banners and an interstitial, whose events
 * come back through handlers bound to this object. Load events set the flags that showBanner() and
 * hideBanner() consult, and a closed interstitial requests its successor. Rewarded videos take a
 * separate path through the video service, and their result is paid to whichever payee is
 * registered when it arrives.
 */
#include "game/outreach/Ads_Manager.h"

#include <cstdio>

#include "game/services/Network.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// The facade's log: the only text the game writes about adverts.
void logError(const char* text) { engine::log::warn("[adverts] error: {}", text); }
void logInfo(const char* text) { engine::log::info("[adverts] {}", text); }
}  // namespace

// The ids are copied into strings here, so a later change of settings does not reach an existing
// object.
Ads_Manager::Ads_Manager()
    : appID(settings().appID),
      bannerID(settings().bannerID),
      interstitialID(settings().interstitialID),
      reelcastAdID(settings().reelcastAdID) {}

// The lambda holds a handle instead of this and looks it up at each event, dropping the event when
// the lookup gives null. The cast holds because the handle was taken from this very object.
AdEvent::Handler Ads_Manager::bind(Handler h) {
    return [self = handle(), h](const void* sender, const AdEventArgs& args) {
        if (auto* c = self.get()) (static_cast<Ads_Manager*>(c)->*h)(sender, args);
    };
}

// Keeps the event's address beside its id, so the view that owns the event has to stay alive until
// unsubscribeAll() has run on the list.
void Ads_Manager::subscribe(std::vector<Subscription>& subs, AdEvent& e, Handler h) {
    subs.push_back({&e, e.subscribe(bind(h))});
}

// Clearing the list makes a second call do nothing, as when onDestroy() follows a handler that has
// already unsubscribed.
void Ads_Manager::unsubscribeAll(std::vector<Subscription>& subs) {
    for (auto& s : subs) s.event->unsubscribe(s.id);
    subs.clear();
}

void Ads_Manager::awake() {
    if (auto& keepAwake = engine().platform().keepScreenAwake) keepAwake();
    if (Instance && Instance != this) {
        // Makes start() return at once should it still run on this object, so a duplicate never
        // creates a second set of adverts.
        duplicate_ = true;
        scene().destroy(gameObject());
        return;
    }
    publish(Instance, this);
    gameObject().persistent = true;
}

void Ads_Manager::start() {
    if (duplicate_) return;
    // Cleared before initialising, because the load events set these flags and a later reset could
    // wipe out a load already reported.
    SmallBannerOnceLoaded = LargeBannerOnceLoaded = false;
    isInternet = networkReachable(engine());
    // Offline, the flag stays false, and the first call that gets as far as guard() does the
    // initialising instead.
    if (isInternet) InitializeAds();
    else isAdInitialized = false;
}

void Ads_Manager::onDestroy() {
    // The SDK views stay alive in the SDK; they must not call back into a facade that is gone.
    unsubscribeAll(smallSubs_);
    unsubscribeAll(largeSubs_);
    unsubscribeAll(interstitialSubs_);
    withdraw(Instance, this);
}

// The flag is set even without a banner service, so guard() does not come back here on each call.
// Running it again keeps existing banners, since their requests return early, but replaces the
// interstitial.
void Ads_Manager::InitializeAds() {
    isAdInitialized = true;
    if (Services::banners) Services::banners->initialize(appID);
    RequestBanner();
    RequestLargeBanner();
    RequestInterstitial();
}

void Ads_Manager::RequestBanner() {
    if (smallbannerView || !Services::banners) return;
    smallbannerView = Services::banners->createBanner(bannerID, AdSize::Banner, bannerSmallPosition);
    if (!smallbannerView) return;
    // Handlers are attached before loadAd(), so a load that completes at once is still noticed.
    subscribe(smallSubs_, smallbannerView->onAdLoaded, &Ads_Manager::HandleAdLoaded);
    subscribe(smallSubs_, smallbannerView->onAdLeftApplication, &Ads_Manager::HandleAdLeftApplication);
    smallbannerView->loadAd(CreateAdRequest());
}

void Ads_Manager::RequestLargeBanner() {
    if (largebannerView || !Services::banners) return;
    largebannerView = Services::banners->createBanner(bannerID, AdSize::MediumRectangle, bannerLargePosition);
    if (!largebannerView) return;
    subscribe(largeSubs_, largebannerView->onAdLoaded, &Ads_Manager::HandleLargeBannerAdLoaded);
    subscribe(largeSubs_, largebannerView->onAdLeftApplication, &Ads_Manager::HandleLargeBannerAdLeftApplication);
    largebannerView->loadAd(CreateAdRequest());
    // The large banner loads out of sight and waits for ShowLargeAdmobBanner(); the small one is
    // not hidden here.
    largebannerView->hide();
}

void Ads_Manager::RequestInterstitial() {
    if (!Services::banners) return;
    // The replacement is created first: if that fails, the current interstitial stays in place
    // with its handlers attached.
    auto next = Services::banners->createInterstitial(interstitialID);
    if (!next) return;
    // The old interstitial's handlers go with it: only the current one may report a close.
    unsubscribeAll(interstitialSubs_);
    // Comes after the unsubscribing, since letting go of the old interstitial may destroy the
    // events that the list points to.
    interstitial = next;
    // The interstitial field is public and may be reassigned from outside; this second reference
    // keeps the subscribed events valid even then.
    subscribedInterstitial_ = next;
    subscribe(interstitialSubs_, interstitial->onAdLoaded, &Ads_Manager::HandleInterstitialLoaded);
    subscribe(interstitialSubs_, interstitial->onAdClosed, &Ads_Manager::HandleInterstitialClosed);
    subscribe(interstitialSubs_, interstitial->onAdLeftApplication, &Ads_Manager::HandleInterstitialLeftApplication);
    interstitial->loadAd(CreateAdRequest());
}

// Stays true from the first load on; in this class only start() sets it back.
void Ads_Manager::HandleAdLoaded(const void*, const AdEventArgs&) { SmallBannerOnceLoaded = true; }
void Ads_Manager::HandleAdLeftApplication(const void*, const AdEventArgs&) { unsubscribeAll(smallSubs_); }
void Ads_Manager::HandleLargeBannerAdLoaded(const void*, const AdEventArgs&) { LargeBannerOnceLoaded = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplication(const void*, const AdEventArgs&) { unsubscribeAll(largeSubs_); }
void Ads_Manager::HandleInterstitialLoaded(const void*, const AdEventArgs&) {}
// Requests the next interstitial as soon as one closes, so that it can load before it is wanted.
void Ads_Manager::HandleInterstitialClosed(const void*, const AdEventArgs&) { RequestInterstitial(); }
void Ads_Manager::HandleInterstitialLeftApplication(const void*, const AdEventArgs&) {
    unsubscribeAll(interstitialSubs_);
}

// The call that finds the SDK uninitialised starts it and is itself refused, so that advert is
// skipped and a later call gets through. The quiet test comes first, so no initialising happens
// while it is set.
bool Ads_Manager::guard() {
    if (quiet) return false;
    if (!isAdInitialized) {
        isAdInitialized = false;
        InitializeAds();
        return false;
    }
    isAdInitialized = true;
    return true;
}

// The network is tested before guard(), so an offline call does not set off initialising. A show
// asked for before the first load is dropped and not remembered.
void Ads_Manager::showBanner(BannerView* view, bool onceLoaded) {
    if (!IsInternetConnection()) return;
    if (!guard()) return;
    if (onceLoaded && view) view->show();
}

// Makes no network test, unlike showBanner(), so losing the connection does not keep a banner on
// screen.
void Ads_Manager::hideBanner(BannerView* view, bool onceLoaded) {
    // A hide asked before the first load must hold when it loads, or the banner turns up over
    // whatever the screen that asked has put in its place.
    if (!onceLoaded) {
        if (view) view->hide();
        return;
    }
    if (!guard()) return;
    if (view) view->hide();
}

void Ads_Manager::ShowSmallAdmobBanner() { showBanner(smallbannerView.get(), SmallBannerOnceLoaded); }
void Ads_Manager::HideSmallAdmobBanner() { hideBanner(smallbannerView.get(), SmallBannerOnceLoaded); }
void Ads_Manager::ShowLargeAdmobBanner() { showBanner(largebannerView.get(), LargeBannerOnceLoaded); }
void Ads_Manager::HideLargeAdmobBanner() { hideBanner(largebannerView.get(), LargeBannerOnceLoaded); }

void Ads_Manager::ShowInterstitial() {
    if (!IsInternetConnection()) return;
    if (!guard()) return;
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

// The interstitial has priority; the video is tried only when none is loaded, and if neither is
// ready nothing shows.
void Ads_Manager::Show_Reelcast_Admob() {
    if (!guard()) return;
    if (interstitial && interstitial->isLoaded()) interstitial->show();
    else if (Services::video && Services::video->isReady(placements::video)) Services::video->show(placements::video);
}

// When no video is ready this returns silently: no callback runs and nobody is paid. The member
// pointer chooses which reward follows, and a result arriving after this object is destroyed is
// dropped through the handle.
void Ads_Manager::showRewarded(void (Ads_Manager::*onResult)(ShowResult)) {
    if (!Services::video || !Services::video->isReady(placements::rewardedVideo)) return;
    ShowOptions options;
    options.resultCallback = [self = handle(), onResult](ShowResult r) {
        if (auto* c = self.get()) (static_cast<Ads_Manager*>(c)->*onResult)(r);
    };
    Services::video->show(placements::rewardedVideo, options);
}

void Ads_Manager::ShowReelcastRewardedVideoAd() { showRewarded(&Ads_Manager::HandleShowResult); }
void Ads_Manager::showReelcastAdOnRespawn() { showRewarded(&Ads_Manager::HandleShowRespawn); }

// The payee is read when the result arrives, not when the video starts, so a null one means no
// payment. It is a raw pointer, and whoever registers has to clear it before being destroyed.
void Ads_Manager::rewardedResult(ShowResult result, void (RewardedVideoPayee::*pay)()) {
    switch (result) {
        case ShowResult::Finished:
        case ShowResult::Skipped:  // a skipped video pays like a finished one
            if (payee) (payee->*pay)();
            break;
        case ShowResult::Failed: logError("Video failed to show."); break;
    }
}

void Ads_Manager::HandleShowResult(ShowResult result) { rewardedResult(result, &RewardedVideoPayee::OnVideoCompleted); }
void Ads_Manager::HandleShowRespawn(ShowResult result) { rewardedResult(result, &RewardedVideoPayee::OnRespawnComp); }

// More than a query: if adverts are uninitialised, guard() starts them and this call answers false
// even when a video is ready.
bool Ads_Manager::isRewardedReady() {
    if (!IsInternetConnection()) return false;
    if (!guard()) return false;
    return Services::video && Services::video->isReady(placements::rewardedVideo);
}

// Reports the state found on entry, so it returns false even though InitializeAds() has just set
// the flag. Unlike guard(), it ignores quiet.
bool Ads_Manager::CheckInitialization() {
    if (isAdInitialized) return true;
    isAdInitialized = false;
    InitializeAds();
    return false;
}

// Asks the platform afresh on each call and stores the answer, so isInternet is only as recent as
// the last call.
bool Ads_Manager::IsInternetConnection() {
    isInternet = networkReachable(engine());
    return isInternet;
}

// InitializeAds() sets up the banner side alone, so the video service needs this separate call.
// Repeating it is harmless: a service already initialised is logged and left as it is.
void Ads_Manager::InitReelcastAds() {
    if (reelcastAdID.empty()) {
        logError("Failed to initialize Reelcast Ads. Game ID is null or empty.");
        return;
    }
    if (!Services::video || !Services::video->isSupported()) return;
    if (Services::video->isInitialized()) {
        logInfo("Reelcast Ads is already initialized.");
        return;
    }
    Services::video->initialize(reelcastAdID, false);
}

void Ads_Manager::DestroySmallBanner() {
    if (smallbannerView) smallbannerView->destroy();
}

void Ads_Manager::DestroyLargeBanner() {
    if (largebannerView) largebannerView->destroy();
}

}  // namespace game

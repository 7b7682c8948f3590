/*
 * Stands in for both advert SDKs without drawing anything, so a test can play the network and the
 * player. Calls from the game are written to the log and change flags on the views. Loads pass
 * through land(), either inside loadAd or later from completeLoads(), and the fill switches decide
 * whether they succeed. Views hold a plain pointer back to this object, so it must outlive any use
 * of them.
 */
#include "game/services/ads/ScriptedAds.h"

#include <algorithm>

namespace game {

const char* positionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "?";
}

// Counts exact matches of the whole entry, not parts of it.
int ScriptedAds::count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Searches from the back, so a replaced view gives way to its successor. Destroyed views are found
// too.
ScriptedAds::Banner* ScriptedAds::banner(AdPosition p) const {
    for (auto it = banners.rbegin(); it != banners.rend(); ++it)
        if ((*it)->position == p) return it->get();
    return nullptr;
}

ScriptedAds::Interstitial* ScriptedAds::interstitial() const {
    return interstitials.empty() ? nullptr : interstitials.back().get();
}

void ScriptedAds::initialize(const std::string& appId) { log.push_back("initialize " + appId); }

std::shared_ptr<BannerView> ScriptedAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->sdk = this;
    b->unitId = unitId;
    b->size = size;
    b->position = position;
    // Kept here as well, so a test can inspect a view after the game has dropped it.
    banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> ScriptedAds::createInterstitial(const std::string& unitId) {
    auto i = std::make_shared<Interstitial>();
    i->sdk = this;
    i->unitId = unitId;
    interstitials.push_back(i);
    return i;
}

void ScriptedAds::Banner::loadAd(const AdRequest&) {
    sdk->log.push_back(std::string("banner ") + positionName(position) + " load");
    // Set before land(), which ignores a view with no request pending.
    loadPending = true;
    if (sdk->instantLoad) sdk->land(*this);
}
void ScriptedAds::Banner::show() {
    sdk->log.push_back(std::string("banner ") + positionName(position) + " show");
    if (!destroyed) hidden = false;
}
void ScriptedAds::Banner::hide() {
    sdk->log.push_back(std::string("banner ") + positionName(position) + " hide");
    if (!destroyed) hidden = true;
}
void ScriptedAds::Banner::destroy() {
    sdk->log.push_back(std::string("banner ") + positionName(position) + " destroy");
    destroyed = true;
}

void ScriptedAds::Interstitial::loadAd(const AdRequest&) {
    sdk->log.push_back("interstitial load");
    loadPending = true;
    if (sdk->instantLoad) sdk->land(*this);
}
void ScriptedAds::Interstitial::show() {
    sdk->log.push_back("interstitial show");
    // The call is logged even when nothing is loaded to show.
    if (!isLoaded()) return;
    loaded = false;
    showing = true;
}
void ScriptedAds::Interstitial::destroy() {
    sdk->log.push_back("interstitial destroy");
    destroyed = true;
}

// Ends one request. Without a fill it ends silently: no event, and loaded keeps its value.
void ScriptedAds::land(Banner& b) {
    if (!b.loadPending || b.destroyed) return;
    // Cleared before the event, so a handler may request again.
    b.loadPending = false;
    if (!bannersFill) return;
    b.loaded = true;
    b.onAdLoaded.raise(&b);
}

void ScriptedAds::land(Interstitial& i) {
    if (!i.loadPending || i.destroyed) return;
    i.loadPending = false;
    if (!interstitialFills) return;
    i.loaded = true;
    i.onAdLoaded.raise(&i);
}

void ScriptedAds::completeLoads() {
    // Copies: a loaded handler may request further adverts.
    auto bs = banners;
    for (auto& b : bs) land(*b);
    // Copied after the banners have landed, so an interstitial requested by a banner's handler
    // lands in this same call.
    auto is = interstitials;
    for (auto& i : is) land(*i);
}

void ScriptedAds::closeInterstitial() {
    auto is = interstitials;
    for (auto& i : is)
        if (i->showing) {
            // Cleared first, so a handler that asks sees it as closed and may show another.
            i->showing = false;
            i->onAdClosed.raise(i.get());
        }
}

void ScriptedAds::leaveThroughInterstitial() {
    auto is = interstitials;
    for (auto& i : is)
        if (i->showing) i->onAdLeftApplication.raise(i.get());
}

void ScriptedAds::leaveThroughBanner(AdPosition p) {
    if (auto* b = banner(p)) b->onAdLeftApplication.raise(b);
}

void ScriptedAds::initialize(const std::string& gameId, bool) {
    initializedGameId = gameId;
    initialized = true;
}

// A placement missing from the script counts as not ready.
bool ScriptedAds::isReady(const std::string& placement) const {
    auto it = ready.find(placement);
    return initialized && it != ready.end() && it->second;
}

void ScriptedAds::show(const std::string& placement, const ShowOptions& options) {
    log.push_back("video " + placement);
    if (!isReady(placement)) {
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    // A scripted answer is given inside this call, and the placement stays ready for the next
    // show.
    if (answer) {
        if (options.resultCallback) options.resultCallback(*answer);
        return;
    }
    pendingVideo_ = options;
}

void ScriptedAds::finishVideo(ShowResult r) {
    if (!pendingVideo_) return;
    ShowOptions o = std::move(*pendingVideo_);
    // Emptied before the callback, so a video started from it is not lost.
    pendingVideo_.reset();
    if (o.resultCallback) o.resultCallback(r);
}

}  // namespace game

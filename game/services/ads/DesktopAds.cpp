/*
 * Plays both advert SDKs on a desktop screen, with timers in place of a network. A load request
 * only sets a number of seconds, and tick(), called each frame by a component on the overlay
 * canvas, counts it down, lands the advert and raises its event. Banners are drawn by refresh()
 * from their flags. Interstitials and videos share one fullScreen_ state, so one shows at a time:
 * openFullScreen() fills it, lateTick() stops the game, and closeFullScreen() undoes that and
 * reports the end. Nothing loads or counts down until screen() has built the overlay, which needs
 * an active scene.
 */
#include "game/services/ads/DesktopAds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/services/Network.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"

namespace game {

using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

namespace {

// Above every panel of the game.
constexpr int kScreenOrder = 1000;

// Drives the SDK from the frame; goes quiet once the SDK is gone.
class AdvertScreen final : public engine::Component {
public:
    // Points at the SDK's own pointer cell. Both tests are needed: the lock fails once the cell is
    // freed, and the cell holds null from the start of the SDK's destructor.
    std::weak_ptr<DesktopAds*> owner;
    void update() override {
        // Unscaled time, because a full-screen advert holds game time and its own countdown must
        // still run.
        if (auto o = owner.lock(); o && *o) (*o)->tick(time().unscaledDeltaTime);
    }
    void lateUpdate() override {
        if (auto o = owner.lock(); o && *o) (*o)->lateTick();
    }
};

// The advert's buttons: light, with dark captions that fill the face.
const engine::ui::Style kButton{.color = {0.95f, 0.95f, 0.95f, 1.0f},
                                .radius = 8.0f,
                                .fontSize = 26.0f,
                                .textColor = {0.1f, 0.1f, 0.12f, 1.0f},
                                .captionInset = {0, 0},
                                .partName = "Label"};

// Anchors are fractions of the canvas with y growing downwards, so Top is y 0 and Bottom is y 1.
glm::vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 0.0f};
        case AdPosition::Bottom: return {0.5f, 1.0f};
        case AdPosition::TopLeft: return {0.0f, 0.0f};
        case AdPosition::TopRight: return {1.0f, 0.0f};
        case AdPosition::BottomLeft: return {0.0f, 1.0f};
        case AdPosition::BottomRight: return {1.0f, 1.0f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a number outside the enum, which then lands in the centre.
    return {0.5f, 0.5f};
}

// Canvas units (1280x720): the standard banner and the medium rectangle, scaled for the canvas.
glm::vec2 sizeOf(AdSize s) { return s == AdSize::Banner ? glm::vec2{480, 75} : glm::vec2{300, 250}; }

// Rounds up, so the last second reads 1 until it is over: 4.2 gives "5", 0.3 gives "1", and
// anything below zero gives "0".
std::string countdown(const std::string& kind, double s) {
    std::string left = std::to_string(static_cast<int>(std::ceil(std::max(0.0, s))));
    return engine::trf(kind == placements::rewardedVideo ? engine::N_("Reward in {1} s") : engine::N_("Ends in {1} s"),
                       {left});
}

}  // namespace

// A banner is a set of flags plus a handle to its drawn strip. The methods change the flags and
// refresh() makes the strip match, so the calls may come in any order around the load.
struct DesktopAds::Banner final : BannerView {
    DesktopAds* sdk = nullptr;  // cleared when the SDK goes
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    // Seconds until the load lands; below zero means no request is running.
    double loadIn = -1.0;
    // Stays true through later requests, so a reload that gets no fill leaves the current strip
    // up.
    bool loaded = false;
    bool hidden = false;  // a new view shows as soon as it has loaded
    bool destroyed = false;
    engine::Handle<engine::Component> strip;

    void loadAd(const AdRequest&) override {
        // A second call while loading restarts the wait. Even a delay of 0 lands in the next tick,
        // never inside this call.
        if (!destroyed && sdk) loadIn = std::max(0.0, settings().adLoadDelay);
    }
    void show() override {
        if (destroyed) return;
        hidden = false;
        if (sdk) sdk->refresh(*this);
    }
    void hide() override {
        if (destroyed) return;
        // Hiding before the load lands also counts: refresh() then builds no strip until show() is
        // called.
        hidden = true;
        if (sdk) sdk->refresh(*this);
    }
    void destroy() override {
        destroyed = true;
        loadIn = -1.0;
        if (sdk) sdk->refresh(*this);
    }
};

// Holds only the load state. What is on screen lives in the SDK's fullScreen_, which keeps its own
// reference to the interstitial while it shows.
struct DesktopAds::Interstitial final : InterstitialAd {
    DesktopAds* sdk = nullptr;
    std::string unitId;
    double loadIn = -1.0;
    bool loaded = false;
    bool destroyed = false;

    void loadAd(const AdRequest&) override {
        if (!destroyed && sdk) loadIn = std::max(0.0, settings().adLoadDelay);
    }
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override;
    void destroy() override {
        destroyed = true;
        loaded = false;
        loadIn = -1.0;
    }
};

// self_ must exist before the body runs, since screen() hands it to the driver component. The
// two-argument initialize is the video service's; the one-argument one belongs to the banner SDK.
DesktopAds::DesktopAds(engine::Engine& engine) : engine_(engine), self_(std::make_shared<DesktopAds*>(this)) {
    initialize(settings().reelcastAdID, false);
}

DesktopAds::~DesktopAds() {
    *self_ = nullptr;
    // An advert still up has added one hold to game time; without this the game would stay stopped
    // after the SDK is gone.
    if (fullScreen_.frozen && engine_.time().holds > 0) engine_.time().holds -= 1;
    // The game may keep its views longer than the SDK. With sdk cleared, their methods only change
    // their own flags.
    for (auto& w : banners_)
        if (auto b = w.lock()) b->sdk = nullptr;
    for (auto& w : interstitials_)
        if (auto i = w.lock()) i->sdk = nullptr;
    if (auto* c = screen_.get()) c->scene().destroy(c->gameObject());
}

// Returns the overlay's driver, building the overlay when there is none. Null without an active
// scene, so callers must check; a later call tries again.
engine::Component* DesktopAds::screen() {
    if (auto* c = screen_.get()) return c;
    if (!engine_.hasActiveScene()) return nullptr;
    Scene& s = engine_.scene();
    GameObject& root = ui::canvas(s, "AdvertScreen", kScreenOrder);
    root.persistent = true;
    auto& driver = root.addComponent<AdvertScreen>();
    driver.owner = self_;
    screen_ = driver.handle();
    bannerLayer_ = ui::layer(s, &root, "Banners").getComponent<engine::RectTransform>()->handle();
    fullScreenLayer_ = ui::layer(s, &root, "FullScreen").getComponent<engine::RectTransform>()->handle();
    return &driver;
}

engine::GameObject* DesktopAds::layer(const engine::Handle<engine::Component>& h) {
    auto* c = h.get();
    return c ? &c->gameObject() : nullptr;
}

bool DesktopAds::online() const { return networkReachable(engine_); }

// An unknown kind never fills. The names must match those tick() passes in.
bool DesktopAds::fills(const std::string& kind) const {
    const GameSettings& s = settings();
    if (kind == "banner") return s.bannersFill;
    if (kind == "interstitial") return s.interstitialFills;
    if (kind == placements::video) return s.videoFills;
    if (kind == placements::rewardedVideo) return s.rewardedFills;
    return false;
}

// ---- banners ----

void DesktopAds::initialize(const std::string&) { screen(); }

// The caller owns the view. The SDK keeps a weak reference, and tick() drops the entry once the
// view is gone.
std::shared_ptr<BannerView> DesktopAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    screen();
    auto b = std::make_shared<Banner>();
    b->sdk = this;
    b->unitId = unitId;
    b->size = size;
    b->position = position;
    banners_.push_back(b);
    return b;
}

// Makes the strip match the flags. It is built the first time the banner is wanted, then only
// switched on and off, and removed by destroy().
void DesktopAds::refresh(Banner& b) {
    bool wanted = b.loaded && !b.hidden && !b.destroyed;
    auto* existing = b.strip.get();
    if (!existing && wanted) {
        engine::Component* root = screen();
        // No scene yet: the flags stay as they are, and the next refresh tries again.
        if (!root) return;
        Scene& s = root->scene();
        glm::vec2 anchor = anchorOf(b.position);
        glm::vec2 size = sizeOf(b.size);
        GameObject& strip = ui::rect(s, layer(bannerLayer_), "AdvertBanner", {anchor, {0, 0}, size},
                                     {.color = {0.16f, 0.42f, 0.85f, 0.97f}});
        ui::rect(s, &strip, "Badge", {ui::at::topLeft, {4, 4}, {48, 30}}, {.color = {1.0f, 0.8f, 0.1f, 1.0f}});
        ui::label(s, &strip, "BadgeText", "Ad", {ui::at::topLeft, {4, 4}, {48, 30}},
                  {.color = {0.1f, 0.1f, 0.1f, 1}, .fontSize = 24.0f, .bold = true});
        const bool big = b.size == AdSize::MediumRectangle;
        // The text box leaves 10 units on each side: a 480x75 banner gets a 460x55 box.
        ui::label(s, &strip, "Text", big ? "Sample advert\nTap to learn more" : "Sample advert",
                  {ui::at::center, {0, 0}, size - glm::vec2(20, 20)}, {.fontSize = big ? 30.0f : 26.0f});
        b.strip = strip.getComponent<engine::RectTransform>()->handle();
        return;
    }
    if (existing) {
        if (b.destroyed) existing->scene().destroy(existing->gameObject());
        else existing->gameObject().setActive(wanted);
    }
}

// ---- interstitials ----

std::shared_ptr<InterstitialAd> DesktopAds::createInterstitial(const std::string& unitId) {
    screen();
    auto i = std::make_shared<Interstitial>();
    i->sdk = this;
    i->unitId = unitId;
    interstitials_.push_back(i);
    return i;
}

void DesktopAds::Interstitial::show() {
    // Refused while any full-screen advert is up, and the load is not used up by that.
    if (!isLoaded() || !sdk || sdk->fullScreenShowing()) return;
    loaded = false;
    // Finds the shared pointer to this object, so the interstitial stays alive while on screen
    // even if the game drops it. closeFullScreen() also tells an interstitial from a video by this
    // pointer.
    for (auto& w : sdk->interstitials_)
        if (auto self = w.lock(); self.get() == this) sdk->fullScreen_.interstitial = self;
    sdk->openFullScreen("interstitial", false, true);
}

// ---- videos ----

void DesktopAds::initialize(const std::string& gameId, bool) {
    gameId_ = gameId;
    initialized_ = true;
    screen();
}

// Entries in placements_ are made by tick(), so the answer is false until the overlay has run and
// a load has landed.
bool DesktopAds::isReady(const std::string& placement) const {
    const_cast<DesktopAds*>(this)->screen();  // loading needs the frame to drive it
    auto it = placements_.find(placement);
    return initialized_ && it != placements_.end() && it->second.ready;
}

void DesktopAds::show(const std::string& placement, const ShowOptions& options) {
    auto it = placements_.find(placement);
    if (!initialized_ || it == placements_.end() || !it->second.ready || fullScreenShowing()) {
        // A refused video still answers, inside this call.
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    it->second.ready = false;  // the next one loads once this one is over
    // Options and time go in before openFullScreen(), which writes the first countdown text from
    // remaining.
    fullScreen_.options = options;
    // At least a tenth of a second: a length of 0 becomes 0.1.
    fullScreen_.remaining = std::max(0.1, settings().videoLength);
    openFullScreen(placement, true, false);
}

// ---- the full-screen advert ----

void DesktopAds::openFullScreen(const std::string& kind, bool withSkip, bool withLearnMore) {
    engine::Component* root = screen();
    // fullScreenShowing() tests this name, so from here on further adverts are refused.
    fullScreen_.kind = kind;
    fullScreen_.frozen = false;
    if (!root) return;
    Scene& s = root->scene();
    // Takes every tap.
    GameObject& cover =
        ui::fill(s, layer(fullScreenLayer_), "AdvertFullScreen", {.color = {0.05f, 0.06f, 0.09f, 0.98f}});
    fullScreen_.root = cover.getComponent<engine::RectTransform>()->handle();

    const bool video = kind != "interstitial";
    ui::label(s, &cover, "Title", "Advertisement", {ui::at::top, {0, 60}, {900, 60}},
              {.fontSize = 40.0f, .bold = true});
    ui::rect(s, &cover, "Picture", {ui::at::center, {0, -20}, {640, 360}},
             {.color = video ? glm::vec4{0.55f, 0.2f, 0.6f, 1} : glm::vec4{0.16f, 0.42f, 0.85f, 1}});
    ui::label(s, &cover, "Body", video ? "Sample video advert" : "Sample advert",
              {ui::at::center, {0, -20}, {600, 120}}, {.fontSize = 34.0f});
    // The buttons carry a weak token instead of this, so a press after the SDK is gone does
    // nothing.
    std::weak_ptr<DesktopAds*> token = self_;
    auto onSdk = [token](auto fn) {
        return [token, fn] {
            if (auto t = token.lock(); t && *t) fn(**t);
        };
    };
    if (video) {
        ui::label(s, &cover, "Countdown", countdown(kind, fullScreen_.remaining), {ui::at::bottom, {0, -70}, {600, 50}},
                  {.fontSize = 30.0f});
    } else {
        ui::mainAction(ui::button(s, &cover, kCloseButton, "X", {ui::at::topRight, {-40, 40}, {96, 96}}, kButton,
                                  onSdk([](DesktopAds& d) { d.closeFullScreen(ShowResult::Finished); })));
    }
    if (withSkip)
        ui::mainAction(ui::button(s, &cover, kSkipButton, "Skip", {ui::at::bottomRight, {-110, -60}, {180, 64}},
                                  kButton, onSdk([](DesktopAds& d) { d.closeFullScreen(ShowResult::Skipped); })));
    if (withLearnMore)
        ui::outsideLink(ui::button(s, &cover, kLearnMoreButton, "Learn more", {ui::at::bottom, {0, -80}, {260, 64}},
                                   kButton, onSdk([](DesktopAds& d) {
                                       // The local copy keeps the interstitial alive while its
                                       // handlers run. The advert itself stays open.
                                       if (auto i = d.fullScreen_.interstitial) i->onAdLeftApplication.raise(i.get());
                                       if (auto& open = d.engine_.platform().openUrl) open(settings().moreGamesLink);
                                   })));
}

void DesktopAds::lateTick() {
    if (!fullScreenShowing() || fullScreen_.frozen) return;
    // Taken after the frame's own steps, so the sound of a pause panel opened with the advert
    // stays as that panel left it.
    fullScreen_.frozen = true;
    // Read before the sound is paused below, or the advert's own pause would be saved as the
    // game's.
    fullScreen_.savedAudioPaused = engine_.audio().paused();
    engine_.time().holds += 1;
    engine_.audio().setPaused(true);
}

// Every way out ends here: the close and skip buttons, and a video's time running out in tick().
void DesktopAds::closeFullScreen(ShowResult result) {
    if (!fullScreenShowing()) return;
    // The state is moved out and reset before anyone is told, so a callback may show the next
    // advert at once without it being wiped.
    FullScreen done = std::move(fullScreen_);
    fullScreen_ = FullScreen{};
    if (auto* c = done.root.get()) c->scene().destroy(c->gameObject());
    // False when the advert closed before lateTick() ran; then there is nothing to undo.
    if (done.frozen) {
        // Only undo what the advert did: the game's own speed, whatever it set meanwhile, comes back.
        if (engine_.time().holds > 0) engine_.time().holds -= 1;
        // Sound that the game switched on again meanwhile is left on. Otherwise the earlier state
        // returns: a game that was muted by pause stays so.
        if (engine_.audio().paused()) engine_.audio().setPaused(done.savedAudioPaused);
    }
    if (done.interstitial) {
        done.interstitial->onAdClosed.raise(done.interstitial.get());
    } else if (done.options.resultCallback) {
        done.options.resultCallback(result);
    }
}

void DesktopAds::updateCountdown() {
    auto* root = fullScreen_.root.get();
    if (!root) return;
    std::vector<engine::UIText*> texts;
    root->gameObject().getComponentsInChildren(texts);
    // Finds the label by the object name openFullScreen() gave it; the two names must stay equal.
    for (auto* t : texts)
        if (t->gameObject().name == "Countdown") t->text = countdown(fullScreen_.kind, fullScreen_.remaining);
}

// ---- the clock ----

void DesktopAds::tick(double dt) {
    const bool net = online();
    const double delay = std::max(0.0, settings().adLoadDelay);

    auto banners = banners_;  // loaded handlers may create further views
    for (auto& w : banners) {
        auto b = w.lock();
        if (!b || b->loadIn < 0) continue;
        // With a delay of 0.5 and frames of 0.2 the rest goes 0.3, 0.1, -0.1, so the third tick
        // lands it.
        if ((b->loadIn -= dt) > 0) continue;
        // Cleared before the event, so a handler that calls loadAd again starts a new wait that is
        // kept.
        b->loadIn = -1.0;
        if (!net || !fills("banner")) continue;  // no fill: the request is simply over
        b->loaded = true;
        refresh(*b);
        b->onAdLoaded.raise(b.get());
    }
    auto interstitials = interstitials_;
    for (auto& w : interstitials) {
        auto i = w.lock();
        if (!i || i->loadIn < 0) continue;
        if ((i->loadIn -= dt) > 0) continue;
        i->loadIn = -1.0;
        if (!net || !fills("interstitial") || i->destroyed) continue;
        i->loaded = true;
        i->onAdLoaded.raise(i.get());
    }
    // Prunes the live lists, not the copies, so views made by handlers above are kept.
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    std::erase_if(interstitials_, [](auto& w) { return w.expired(); });

    // The video service keeps its placements filled by itself, retrying while it gets nothing.
    if (initialized_)
        for (const char* name : {placements::video, placements::rewardedVideo}) {
            Placement& p = placements_[name];
            bool showingThis = fullScreen_.kind == name;
            // A ready placement waits to be shown, and one on screen starts its next load only
            // after it closes.
            if (p.ready || showingThis) continue;
            if (p.loadIn < 0) {
                p.loadIn = delay;
                continue;
            }
            if ((p.loadIn -= dt) > 0) continue;
            if (net && fills(name)) {
                p.ready = true;
                p.loadIn = -1.0;
            } else {
                // Retries wait at least a second: a delay of 0 gives 1, a delay of 3 gives 3.
                p.loadIn = std::max(delay, 1.0);
            }
        }

    if (fullScreenShowing() && fullScreen_.kind != "interstitial") {
        // Only videos run out; an interstitial waits for its close button.
        fullScreen_.remaining -= dt;
        if (fullScreen_.remaining <= 0) closeFullScreen(ShowResult::Finished);
        else updateCountdown();
    }
}

}  // namespace game

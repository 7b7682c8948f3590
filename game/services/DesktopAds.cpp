/*
 * Shows sample banners, interstitials and videos on a canvas of its own, with load delays and
 * fills taken from the settings. A load only starts a countdown; tick(), driven each frame by a
 * component on that canvas, finishes it, raises the loaded event and runs the video clock. One
 * full-screen advert shows at a time, described by fullScreen_: openFullScreen() builds it,
 * lateTick() then holds time and sound, and closeFullScreen() undoes that and reports the outcome.
 * Callers own the banners and interstitials, which are held here by weak pointers, while the video
 * placements refill by themselves.
 */
#include "game/services/DesktopAds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/services/Network.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"

namespace game {

using engine::GameObject;
using engine::Scene;

namespace {

// Above every panel of the game.
constexpr int kScreenOrder = 1000;

// Drives the SDK from the frame; goes quiet once the SDK is gone.
class AdvertScreen final : public engine::Component {
public:
    // Points at a shared cell holding the SDK's address, not at the SDK. The destructor nulls the
    // cell, so both the lock and the pointer inside it are tested before use.
    std::weak_ptr<DesktopAds*> owner;
    void update() override {
        // Unscaled time, so that loads and the video countdown go on while the advert itself holds
        // the game's clock.
        if (auto o = owner.lock(); o && *o) (*o)->tick(time().unscaledDeltaTime);
    }
    void lateUpdate() override {
        if (auto o = owner.lock(); o && *o) (*o)->lateTick();
    }
};

GameObject& element(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    GameObject& g = s.create(name, parent);
    engine::RectTransform::place(g.addComponent<engine::RectTransform>(), anchor, offset, size);
    return g;
}

GameObject& box(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                glm::vec4 color) {
    GameObject& g = element(s, name, parent, anchor, offset, size);
    g.addComponent<engine::UIImage>().color = color;
    return g;
}

engine::UIText& label(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size, const std::string& text, float fontSize, bool bold = false) {
    GameObject& g = element(s, name, parent, anchor, offset, size);
    auto& t = g.addComponent<engine::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    return t;
}

void button(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            const std::string& text, std::function<void()> onClick) {
    GameObject& g = box(s, name, parent, anchor, offset, size, {0.95f, 0.95f, 0.95f, 1.0f});
    g.getComponent<engine::UIImage>()->cornerRadius = 8.0f;
    g.addComponent<engine::UIButton>().onClick = std::move(onClick);
    label(s, "Label", &g, {0.5f, 0.5f}, {0, 0}, size, text, 26.0f, true).color = {0.1f, 0.1f, 0.12f, 1.0f};
}

// The y anchor runs from 0 at the top to 1 at the bottom, which is why elements anchored to the
// bottom use negative offsets to move up into view.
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
    return {0.5f, 0.5f};
}

// Canvas units (1280x720): the standard banner and the medium rectangle, scaled for the canvas.
glm::vec2 sizeOf(AdSize s) { return s == AdSize::Banner ? glm::vec2{480, 75} : glm::vec2{300, 250}; }

// Rounds up, so 4.2 reads "5 s" and "0 s" appears only when nothing is left; a negative rest
// counts as zero.
std::string secondsLeft(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))) + " s"; }

}  // namespace

struct DesktopAds::Banner final : BannerView {
    DesktopAds* sdk = nullptr;  // cleared when the SDK goes
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    // Seconds until the pending load ends. Negative means no load is pending, and tick() skips
    // such a view.
    double loadIn = -1.0;
    bool loaded = false;
    bool hidden = false;  // a new view shows as soon as it has loaded
    bool destroyed = false;
    engine::Handle<engine::Component> strip;

    void loadAd(const AdRequest&) override {
        // Only starts the countdown; a second call before it ends starts it afresh. With a delay
        // of 0 the load ends at the next tick(), never inside this call, so a handler attached
        // right after loadAd() still gets the event.
        if (!destroyed && sdk) loadIn = std::max(0.0, settings().adLoadDelay);
    }
    void show() override {
        if (destroyed) return;
        // Before the load is over this only records the wish; tick() calls refresh() again once
        // the banner has loaded.
        hidden = false;
        if (sdk) sdk->refresh(*this);
    }
    void hide() override {
        if (destroyed) return;
        hidden = true;
        if (sdk) sdk->refresh(*this);
    }
    void destroy() override {
        // Set before refresh(), which removes the strip only when it sees this flag. Clearing
        // loadIn also drops a load still under way.
        destroyed = true;
        loadIn = -1.0;
        if (sdk) sdk->refresh(*this);
    }
};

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

// The two-argument initialize() is the video one, so placements begin to load without a call from
// the game. self_ has to be set by then, because screen() hands it to the driver component.
DesktopAds::DesktopAds(engine::Engine& engine) : engine_(engine), self_(std::make_shared<DesktopAds*>(this)) {
    initialize(settings().reelcastAdID, false);
}

DesktopAds::~DesktopAds() {
    *self_ = nullptr;
    // An advert still open at this point has a hold on the game's clock; without giving it back
    // the game would stay held.
    if (fullScreen_.frozen && engine_.time().holds > 0) engine_.time().holds -= 1;
    // Callers may keep their views longer than the SDK lives. With sdk cleared, loadAd() and
    // show() on them no longer reach into it.
    for (auto& w : banners_)
        if (auto b = w.lock()) b->sdk = nullptr;
    for (auto& w : interstitials_)
        if (auto i = w.lock()) i->sdk = nullptr;
    if (auto* c = screen_.get()) c->scene().destroy(c->gameObject());
}

// Returns the driver component on the advert canvas, building both on first need or when the old
// ones are gone. Without an active scene it returns null, so callers have to check; several entry
// points call it just to get the canvas made as soon as a scene exists.
engine::Component* DesktopAds::screen() {
    if (auto* c = screen_.get()) return c;
    if (!engine_.hasActiveScene()) return nullptr;
    Scene& s = engine_.scene();
    GameObject& root = s.create("AdvertScreen");
    root.persistent = true;
    engine::RectTransform::stretch(root.addComponent<engine::RectTransform>());
    root.addComponent<engine::Canvas>().sortOrder = kScreenOrder;
    auto& driver = root.addComponent<AdvertScreen>();
    driver.owner = self_;
    screen_ = driver.handle();
    return &driver;
}

bool DesktopAds::online() const { return networkReachable(engine_); }

// Whether a request of this kind gets an advert at all, by the settings. An unknown kind is never
// filled.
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

std::shared_ptr<BannerView> DesktopAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    screen();
    auto b = std::make_shared<Banner>();
    b->sdk = this;
    b->unitId = unitId;
    b->size = size;
    b->position = position;
    // Kept as a weak pointer: the returned one is the owner, and tick() drops the entry once the
    // caller has let go of the view.
    banners_.push_back(b);
    return b;
}

// Brings the strip on screen in line with the banner's flags. It is built the first time the
// banner is wanted, then switched on and off, and removed on destroy(). A banner that loads while
// hidden therefore has no strip until show().
void DesktopAds::refresh(Banner& b) {
    bool wanted = b.loaded && !b.hidden && !b.destroyed;
    auto* existing = b.strip.get();
    if (!existing && wanted) {
        engine::Component* root = screen();
        if (!root) return;
        Scene& s = root->scene();
        glm::vec2 anchor = anchorOf(b.position);
        glm::vec2 size = sizeOf(b.size);
        GameObject& strip = box(s, "AdvertBanner", &root->gameObject(), anchor, {0, 0}, size, {0.16f, 0.42f, 0.85f, 0.97f});
        box(s, "Badge", &strip, {0.0f, 0.0f}, {4, 4}, {44, 24}, {1.0f, 0.8f, 0.1f, 1.0f});
        label(s, "BadgeText", &strip, {0.0f, 0.0f}, {4, 4}, {44, 24}, "Ad", 18.0f, true).color = {0.1f, 0.1f, 0.1f, 1};
        const bool big = b.size == AdSize::MediumRectangle;
        label(s, "Text", &strip, {0.5f, 0.5f}, {0, 0}, size - glm::vec2(20, 20),
              big ? "Sample advert\nTap to learn more" : "Sample advert", big ? 30.0f : 26.0f);
        // The handle stops resolving once the object is gone, so a later refresh() does not touch
        // a dead strip.
        b.strip = strip.getComponent<engine::RectTransform>()->handle();
        return;
    }
    if (existing) {
        if (b.destroyed)
            existing->scene().destroy(existing->gameObject());
        else
            existing->gameObject().setActive(wanted);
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
    // Refuses while another full-screen advert is up, because fullScreen_ has room for one; the
    // loaded advert is then kept for a later try.
    if (!isLoaded() || !sdk || sdk->fullScreenShowing()) return;
    // One load is good for one showing; the caller has to call loadAd() again for the next.
    loaded = false;
    // Only a raw this is at hand, so the owning pointer is found through the SDK's list. Keeping
    // it in fullScreen_ holds the interstitial alive until it is closed, even if the caller drops
    // it meanwhile.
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

bool DesktopAds::isReady(const std::string& placement) const {
    const_cast<DesktopAds*>(this)->screen();  // loading needs the frame to drive it
    // Looked up with find() because tick() creates the entries; before its first run a placement
    // is simply not ready.
    auto it = placements_.find(placement);
    return initialized_ && it != placements_.end() && it->second.ready;
}

void DesktopAds::show(const std::string& placement, const ShowOptions& options) {
    auto it = placements_.find(placement);
    if (!initialized_ || it == placements_.end() || !it->second.ready || fullScreenShowing()) {
        // A refused show reports Failed at once, inside this call. An accepted one reports later,
        // from closeFullScreen().
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    it->second.ready = false;  // the next one loads once this one is over
    fullScreen_.options = options;
    // Set before openFullScreen(), which writes it into the countdown label. At least a tenth of a
    // second, even if the settings ask for zero or less.
    fullScreen_.remaining = std::max(0.1, settings().videoLength);
    openFullScreen(placement, true, false);
}

// ---- the full-screen advert ----

void DesktopAds::openFullScreen(const std::string& kind, bool withSkip, bool withLearnMore) {
    engine::Component* root = screen();
    fullScreen_.kind = kind;
    // Time and sound are not held here but in lateTick(), at the end of the frame.
    fullScreen_.frozen = false;
    if (!root) return;
    Scene& s = root->scene();
    GameObject& cover = s.create("AdvertFullScreen", &root->gameObject());
    engine::RectTransform::stretch(cover.addComponent<engine::RectTransform>());
    cover.addComponent<engine::UIImage>().color = {0.05f, 0.06f, 0.09f, 0.98f};  // takes every tap
    fullScreen_.root = cover.getComponent<engine::RectTransform>()->handle();

    // Every kind other than "interstitial" is a placement name and treated as a video.
    const bool video = kind != "interstitial";
    label(s, "Title", &cover, {0.5f, 0.0f}, {0, 60}, {900, 60}, "Advertisement", 40.0f, true);
    box(s, "Picture", &cover, {0.5f, 0.5f}, {0, -20}, {640, 360},
        video ? glm::vec4{0.55f, 0.2f, 0.6f, 1} : glm::vec4{0.16f, 0.42f, 0.85f, 1});
    label(s, "Body", &cover, {0.5f, 0.5f}, {0, -20}, {600, 120}, video ? "Sample video advert" : "Sample advert",
          34.0f);
    // Buttons carry a weak token instead of this, so a click that arrives after the SDK is gone
    // does nothing.
    std::weak_ptr<DesktopAds*> token = self_;
    auto onSdk = [token](auto fn) {
        return [token, fn] {
            if (auto t = token.lock(); t && *t) fn(**t);
        };
    };
    if (video) {
        label(s, "Countdown", &cover, {0.5f, 1.0f}, {0, -70}, {600, 50},
              std::string(kind == placements::rewardedVideo ? "Reward in " : "Ends in ") + secondsLeft(fullScreen_.remaining),
              30.0f);
    } else {
        // Interstitials have no clock and stay until this button is pressed. The result passed is
        // not used for them: closeFullScreen() raises onAdClosed instead.
        button(s, kCloseButton, &cover, {1.0f, 0.0f}, {-60, 50}, {80, 60}, "X",
               onSdk([](DesktopAds& d) { d.closeFullScreen(ShowResult::Finished); }));
    }
    if (withSkip)
        button(s, kSkipButton, &cover, {1.0f, 1.0f}, {-110, -60}, {180, 64}, "Skip",
               onSdk([](DesktopAds& d) { d.closeFullScreen(ShowResult::Skipped); }));
    if (withLearnMore)
        button(s, kLearnMoreButton, &cover, {0.5f, 1.0f}, {0, -80}, {260, 64}, "Learn more", onSdk([](DesktopAds& d) {
                   // Copying the pointer keeps the interstitial alive while its handlers run. The
                   // advert stays open behind the opened link, and a platform without openUrl just
                   // skips that step.
                   if (auto i = d.fullScreen_.interstitial) i->onAdLeftApplication.raise(i.get());
                   if (auto& open = d.engine_.platform().openUrl) open(settings().moreGamesLink);
               }));
}

void DesktopAds::lateTick() {
    if (!fullScreenShowing() || fullScreen_.frozen) return;
    // Taken after the frame's own steps, so the sound of a pause panel opened with the advert
    // stays as that panel left it.
    fullScreen_.frozen = true;
    // Has to be read before setPaused(), or the advert's own pause would be saved as the game's
    // state.
    fullScreen_.savedAudioPaused = engine_.audio().paused();
    // A count rather than a flag, so other holders of the clock are not released when the advert
    // closes.
    engine_.time().holds += 1;
    engine_.audio().setPaused(true);
}

void DesktopAds::closeFullScreen(ShowResult result) {
    if (!fullScreenShowing()) return;
    // The state is moved out and reset before any callback runs, so a callback that opens the next
    // advert finds the place free and its new state is not wiped afterwards.
    FullScreen done = std::move(fullScreen_);
    fullScreen_ = FullScreen{};
    if (auto* c = done.root.get()) c->scene().destroy(c->gameObject());
    // False when the advert closes before lateTick() has run; there is then nothing to undo.
    if (done.frozen) {
        // Only undo what the advert did: the game's own speed, whatever it set meanwhile, comes back.
        if (engine_.time().holds > 0) engine_.time().holds -= 1;
        // If something else has resumed the sound in the meantime, that choice stands.
        if (engine_.audio().paused()) engine_.audio().setPaused(done.savedAudioPaused);
    }
    // Reported last, when the cover is on its way out and time and sound are back. done still owns
    // the interstitial during its handlers.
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
    // Finds the label by the name openFullScreen() gave it, so the two must stay the same.
    for (auto* t : texts)
        if (t->gameObject().name == "Countdown")
            t->text = std::string(fullScreen_.kind == placements::rewardedVideo ? "Reward in " : "Ends in ") +
                      secondsLeft(fullScreen_.remaining);
}

// ---- the clock ----

void DesktopAds::tick(double dt) {
    const bool net = online();
    const double delay = std::max(0.0, settings().adLoadDelay);

    auto banners = banners_;  // loaded handlers may create further views
    for (auto& w : banners) {
        auto b = w.lock();
        if (!b || b->loadIn < 0) continue;
        if ((b->loadIn -= dt) > 0) continue;
        // Cleared before the event, so a handler may call loadAd() again without its new countdown
        // being overwritten.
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
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    std::erase_if(interstitials_, [](auto& w) { return w.expired(); });

    // The video service keeps its placements filled by itself, retrying while it gets nothing.
    if (initialized_)
        for (const char* name : {placements::video, placements::rewardedVideo}) {
            // Creates the entry on first use, which is what lets isReady() and show() find it.
            Placement& p = placements_[name];
            bool showingThis = fullScreen_.kind == name;
            // No refill while one is waiting or playing, so the next load starts only after the
            // advert has closed.
            if (p.ready || showingThis) continue;
            if (p.loadIn < 0) {
                p.loadIn = delay;
                continue;
            }
            // With a delay of 2, the first tick sets 2 and later ones count it down; without a
            // fill it waits another 2. With a delay of 0 the retry comes after 1 second rather
            // than every frame.
            if ((p.loadIn -= dt) > 0) continue;
            if (net && fills(name)) {
                p.ready = true;
                p.loadIn = -1.0;
            } else {
                p.loadIn = std::max(delay, 1.0);
            }
        }

    // Running out counts as Finished, the same result for plain and rewarded videos; only the Skip
    // button gives Skipped.
    if (fullScreenShowing() && fullScreen_.kind != "interstitial") {
        fullScreen_.remaining -= dt;
        if (fullScreen_.remaining <= 0)
            closeFullScreen(ShowResult::Finished);
        else
            updateCountdown();
    }
}

}  // namespace game

// The banner-and-interstitial advert SDK as the advert facade sees it: banner views,
// interstitials and the events they raise. Desktop and scripted implementations stand behind it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// Screen positions; the numbers are the SDK's own.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class AdSize { Banner, MediumRectangle };

// A load request; the game builds it with no options.
struct AdRequest {};
struct AdEventArgs {
    std::string message;
};

// One SDK event. Handlers are removed by the id subscribe gave, so a subscriber can drop its own
// handlers without touching anyone else's.
class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const AdEventArgs& args)>;
    int subscribe(Handler h) {
        handlers_.emplace_back(++next_, std::move(h));
        return next_;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    // Works on a copy: a handler may unsubscribe, or drop the last reference to the sender.
    void raise(const void* sender, const AdEventArgs& args = {}) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) h(sender, args);
    }
    std::size_t count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvent onAdLoaded;
    AdEvent onAdLeftApplication;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // The view is gone for good: later show and hide calls do nothing.
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvent onAdLoaded;
    AdEvent onAdClosed;
    AdEvent onAdLeftApplication;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows it when loaded; one showing uses it up.
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class BannerAdSdk {
public:
    virtual ~BannerAdSdk() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
};

}  // namespace game

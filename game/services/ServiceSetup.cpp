/*
 * Builds the services in the order they depend on each other and publishes raw pointers to them in
 * Services, while the returned object keeps ownership. Settings come first, because the others may
 * read them while being made. The engine must outlive the result, since the desktop adverts and
 * the translator keep a reference to it.
 */
#include "game/services/ServiceSetup.h"

#include <cstdio>

#include "game/services/AppPaths.h"
#include "game/services/ads/DesktopAds.h"
#include "game/services/share/DesktopShare.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/services/ads/ScriptedAds.h"
#include "game/services/Services.h"
#include "game/services/settings/SettingsFile.h"
#include "game/services/text/Translations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

InstalledServices::~InstalledServices() {
    // Each pointer is cleared only if it still points at this object's own service, so a set
    // installed later is left in place. The members are destroyed after this body, when these
    // globals no longer lead to them.
    if (Services::settings == &settings) Services::settings = nullptr;
    if (Services::analytics == analytics.get()) Services::analytics = nullptr;
    if (Services::banners == banners.get()) Services::banners = nullptr;
    if (Services::video == video.get()) Services::video = nullptr;
    if (Services::share == share.get()) Services::share = nullptr;
    if (translator && engine::translator() == translator.get()) engine::setTranslator(nullptr);
}

std::unique_ptr<InstalledServices> installServices(engine::Engine& engine, const ServiceOptions& options) {
    // On the heap from the start, so the address of its settings stays valid when the owner is
    // handed on.
    auto out = std::make_unique<InstalledServices>();
    SettingsLoad load = loadSettings(options.settingsFile);
    for (const std::string& m : load.messages) engine::log::warn("{}", m);
    out->settings = std::move(load.settings);
    Services::settings = &out->settings;  // the adverts below read it as they are made

    out->analytics = std::make_unique<JsonLinesAnalytics>(options.dataDir / kEventsFile);
    Services::analytics = out->analytics.get();

    if (options.adverts == AdvertKind::Desktop) {
        // One object serves both roles, hence shared ownership: it lives until both pointers are
        // gone.
        auto ads = std::make_shared<DesktopAds>(engine);
        out->banners = ads;
        out->video = ads;
    } else {
        auto ads = std::make_shared<ScriptedAds>();
        out->banners = ads;
        out->video = ads;
    }
    Services::banners = out->banners.get();
    Services::video = out->video.get();

    // Shared pictures are written to the data folder and kept, for the player, in its "shared" folder.
    AppPaths::persistentDataPath = options.dataDir.string();
    out->share = std::make_unique<DesktopShare>(options.dataDir / "shared", options.dataDir / "share-requests.jsonl");
    Services::share = out->share.get();

    auto dirs = options.localeDirs;
    dirs.emplace_back(QV_LOCALE_DIR);
    // Fetches the preferences through a function at each use instead of holding on to them.
    out->translator = std::make_unique<GameTranslator>(
        [&engine]() -> const engine::PrefsStore& { return engine.prefs(); }, std::move(dirs));
    engine::setTranslator(out->translator.get());
    return out;
}

}  // namespace game

// The windowed game: SDL2 window, OpenGL renderer, mixer audio and SDL input around the engine.
#include <SDL.h>

#include <csignal>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "content/ContentDir.h"
#include "content/assets/SignText.h"
#include "content/assets/Sounds.h"
#include "demos/BuiltinScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/TtfGlyphs.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Png.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/audio/Audio.h"
#include "game/frontend/LevelSelection.h"
#include "game/services/ServiceSetup.h"
#include "game/Registry.h"
#include "game/shared/SavedKeys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/Web.h"
#include "app/WebShare.h"
#include "game/services/Services.h"
#endif

namespace app {

namespace {
// A still polls no window events, so the request to stop comes straight from the signal.
volatile std::sig_atomic_t stopStill = 0;
extern "C" void onStopStill(int) { stopStill = 1; }

// Everything one windowed run owns. In a browser it outlives main(): the page calls the frame.
struct WindowRun {
    std::unique_ptr<engine::platform::SdlWindow> window;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<game::InstalledServices> services;
    std::unique_ptr<FramePacer> pacer;
    Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
    long long frames = 0, maxFrames = 0;
    std::string shotFile;  // a still: fixed steps, and the last frame saved here
    bool shotFailed = false;
    engine::ScriptedInput* script = nullptr;  // a still's input, owned by the engine

    void step() {
        if (pacer && !pacer->beforeFrame()) return;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = shotFile.empty() ? double(now - last) / double(freq) : 1.0 / 60.0;
        last = now;
        eng->frame(dt);
        if (!shotFile.empty() && frames + 1 == maxFrames) saveShot();
        // An unchanged picture is left on screen: nothing drawn, nothing to present.
        if (!eng->renderer().reusedFrame()) window->swap();
        if (frames == 0) window->show();
        ++frames;
        if (pacer) pacer->afterFrame();
#ifdef __EMSCRIPTEN__
        web::afterFrame(*eng, double(SDL_GetPerformanceCounter() - now) / double(freq));
        if (!shotFile.empty() && frames == maxFrames) {
            web::shotTaken(!shotFailed);
            emscripten_cancel_main_loop();
        }
#endif
    }
    bool running() const { return !eng->quitRequested() && !stopStill && (maxFrames <= 0 || frames < maxFrames); }
    // Read back before the swap, while the back buffer still holds the frame.
    void saveShot() {
        auto image = eng->renderer().capture();
        shotFailed = !image || !engine::writePng(*image, shotFile);
        if (shotFailed) engine::log::tell("--shot: cannot write {}", shotFile);
        else
            engine::log::info("--shot: {} at frame {}, drawn by {}", shotFile, frames + 1,
                              engine::gl::GlRenderer::contextDescription());
    }
};
}  // namespace

int playInWindow(const Options& o) {
    namespace pf = engine::platform;
    std::string dataDir = resolveDataDir(o.dataDir);
    if (dataDir.empty()) return 2;
    std::vector<engine::InputEvent> script;
    if (!o.shotFile.empty() && !o.inputScript.empty() && !loadInputScript(o.inputScript, script)) return 2;
    std::string error;
    if (!pf::initVideo(error)) {
        engine::log::tell("no display available ({}).\nRun 'quorvant --headless' to play without a window.", error);
        return 1;
    }
    int code = 0;
    auto run = std::make_unique<WindowRun>();
    {
        pf::WindowConfig wc;
        wc.fullscreen = o.fullscreen;
        wc.width = o.windowWidth;
        wc.height = o.windowHeight;
        const bool still = !o.shotFile.empty();
        if (still) wc.resizable = wc.vsync = false;
        wc.hidden = true;  // shown once the shaders are built and the first frame is drawn
        run->window = pf::SdlWindow::open(wc, error);
        if (!run->window) {
            engine::log::tell(
                "cannot open a window with OpenGL 3.3 ({}).\nRun 'quorvant --headless' to play without a window.",
                error);
            pf::quitVideo();
            return 1;
        }

        game::resetStatics();
        run->eng = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = false});
        engine::Engine& eng = *run->eng;
        eng.setPrefs(
            engine::PrefsStore::open(std::filesystem::path(dataDir) / "prefs.db", nullptr, game::keys::isKnown));
        pf::SdlWindow* w = run->window.get();
        auto renderer =
            std::make_unique<engine::gl::GlRenderer>([w] { return w->drawableSize(); }, pf::openTtfGlyphs());
        engine::gl::GlRenderer* gl = renderer.get();  // the frame pacer drives it
        eng.setRenderBackend(std::move(renderer));
        content::setSignGlyphs(pf::openTtfGlyphs());
        // A still needs no sound, and its frames must not share the CPU with the synthesiser.
#ifdef __EMSCRIPTEN__
        eng.setAudioBackend(still ? std::make_unique<engine::NullAudio>() : web::audioOnFirstGesture());
#else
        eng.setAudioBackend(still ? std::make_unique<engine::NullAudio>() : pf::openAudio());
#endif
#ifndef __EMSCRIPTEN__
        // The sounds are synthesised off the frame path while the menu shows; a clip played
        // before its turn simply waits for it.
        std::jthread warmSounds;
        if (std::strcmp(eng.audio().backend().name(), "null") != 0) warmSounds = std::jthread(content::renderAllSounds);
#endif
        if (still) {
            // Only the script moves a still: a stray pointer over the window must not change it.
            auto scripted = std::make_unique<engine::ScriptedInput>(std::move(script));
            locateByName(eng, *scripted);
            run->script = scripted.get();
            eng.setInputBackend(std::move(scripted));
            // Nothing polls the window, so the UI learns its shape here.
            eng.input().windowSize = {o.windowWidth, o.windowHeight};
        } else {
            auto input = std::make_unique<pf::SdlInput>(w->handle());
            input->onQuit = [&eng] { eng.quit(); };
            // Frame times vary in a window, so recorded or scripted input would not replay exactly.
            if (!o.inputScript.empty() || !o.replayFile.empty() || !o.recordFile.empty())
                engine::log::warn("--input, --record and --replay work with --headless or --shot only; ignored");
            eng.setInputBackend(std::move(input));
        }
        pf::installDesktopServices(eng.platform());
        eng.platform().keepScreenAwake();

        // A player sees the desktop adverts: banners, interstitials and videos they can close or skip.
        run->services = game::installServices(
            eng, {.settingsFile = o.settingsFile.empty() ? content::contentDir() + "/settings.toml" : o.settingsFile,
                  .dataDir = dataDir,
                  .adverts = game::AdvertKind::Desktop,
                  .localeDirs = {content::contentDir() + "/locale"}});
#ifdef __EMSCRIPTEN__
        run->services->share = std::make_unique<web::BrowserShare>();
        game::Services::share = run->services->share.get();
#endif
        registerGameScenes(eng, o, false);
        applyPrefs(eng, o);
        std::string first = startScene(o);
        if (o.level > 0) game::LevelSelection::level = o.level;
        if (!eng.hasScene(first)) {
            engine::log::tell("--scene: no scene '{}'", first);
            code = 2;
        } else {
            eng.loadSceneNow(first);
            addPerfOverlay(eng);
            run->maxFrames = still && o.frames <= 0 ? 60 : o.frames;
            run->shotFile = o.shotFile;
            run->pacer = std::make_unique<FramePacer>(*w, eng, *gl, still);
#ifdef __EMSCRIPTEN__
            // The browser owns the loop: one call per animation frame (the pacer may pass on
            // one), and the run lives on after main() returns.
            emscripten_set_main_loop_arg([](void* r) { static_cast<WindowRun*>(r)->step(); }, run.release(), 0, 0);
            return 0;
#else
            if (still) {
                std::signal(SIGTERM, onStopStill);
                std::signal(SIGINT, onStopStill);
            }
            while (run->running()) run->step();
            if (stopStill)
                engine::log::tell("--shot: stopped by a signal at frame {} of {}; no picture written", run->frames,
                                  run->maxFrames);
            if (run->shotFailed || (still && run->frames < run->maxFrames)) code = 1;
            // A tap that found nothing means the still shows another screen than the script meant.
            for (const auto& miss : run->script ? run->script->missedTaps() : std::vector<std::string>{}) {
                engine::log::tell("--input: {}: no such element on screen", miss);
                code = 1;
            }
#endif
        }
        // the engine and its GL objects go before the context and the window
        run->pacer.reset();
        run->services.reset();
        run->eng.reset();
        content::setSignGlyphs(nullptr);
        run->window.reset();
    }
    pf::quitVideo();
    SDL_Quit();
    return code;
}

}  // namespace app

#ifndef __EMSCRIPTEN__
// What the executable looks up once it has opened this module.
extern "C" __attribute__((visibility("default"))) int quorvant_play_in_window(const app::Options* o) {
    return app::playInWindow(*o);
}
#endif

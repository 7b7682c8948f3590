// The windowed game: SDL2 window, OpenGL renderer, mixer audio and SDL input around the engine.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "content/assets/Sounds.h"
#include "content/scenes/BuiltinScenes.h"
#include "game/frontend/LevelSelection.h"
#include "game/platform/ServiceSetup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/shared/Registry.h"

namespace app {

int runWindow(const Options& o) {
    namespace pf = engine::platform;
    std::string error;
    if (!pf::initVideo(error)) {
        std::fprintf(stderr,
                     "quorvant: no display available (%s).\n"
                     "Run 'quorvant --headless' to play without a window.\n",
                     error.c_str());
        return 1;
    }
    int code = 0;
    {
        pf::WindowConfig wc;
        wc.fullscreen = o.fullscreen;
        wc.hidden = true;  // shown once the shaders are built and the first frame is drawn
        auto window = pf::SdlWindow::open(wc, error);
        if (!window) {
            std::fprintf(stderr,
                         "quorvant: cannot open a window with OpenGL 3.3 (%s).\n"
                         "Run 'quorvant --headless' to play without a window.\n",
                         error.c_str());
            pf::quitVideo();
            return 1;
        }

        game::resetStatics();
        engine::Engine eng({.headless = false});
        std::string dataDir = resolveDataDir(o.dataDir);
        eng.setPrefs(engine::PrefsStore::open(std::filesystem::path(dataDir) / "prefs.db"));
        pf::SdlWindow* w = window.get();
        auto renderer = std::make_unique<engine::gl::GlRenderer>([w] { return w->drawableSize(); });
        engine::gl::GlRenderer* gl = renderer.get();
        eng.setRenderBackend(std::move(renderer));
        eng.setAudioBackend(pf::openAudio());
        // The sounds are synthesised off the frame path while the menu shows; a clip played
        // before its turn simply waits for it.
        std::jthread warmSounds;
        if (std::strcmp(eng.audio().backend().name(), "null") != 0) warmSounds = std::jthread(content::renderAllSounds);
        auto input = std::make_unique<pf::SdlInput>(window->handle());
        input->onQuit = [&eng] { eng.quit(); };
        // Frame times vary in a window, so recorded or scripted input would not replay exactly.
        if (!o.inputScript.empty() || !o.replayFile.empty() || !o.recordFile.empty())
            std::fprintf(stderr, "quorvant: --input, --record and --replay work with --headless only; ignored\n");
        eng.setInputBackend(std::move(input));
        pf::installDesktopServices(eng.platform());
        eng.platform().keepScreenAwake();

        // A player sees the desktop adverts: banners, interstitials and videos they can close or skip.
        auto services = game::installServices(
            eng, {.settingsFile = o.settingsFile.empty() ? std::string(QV_CONTENT_DIR) + "/settings.toml" : o.settingsFile,
                  .dataDir = dataDir,
                  .adverts = game::AdvertKind::Desktop});
        registerGameScenes(eng, o, false);
        std::string first = startScene(o, false);
        if (o.level > 0) game::LevelSelection::level = o.level;
        if (!eng.hasScene(first)) {
            std::fprintf(stderr, "quorvant: --scene: no scene '%s'\n", first.c_str());
            code = 2;
        } else {
            eng.loadSceneNow(first);
            addPerfOverlay(eng);
            FramePacer pacer(*window, eng, *gl);
            Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
            long long frames = 0;
            while (!eng.quitRequested() && (o.frames <= 0 || frames < o.frames)) {
                Uint64 now = SDL_GetPerformanceCounter();
                double dt = double(now - last) / double(freq);
                last = now;
                pacer.beforeFrame();
                eng.frame(dt);
                window->swap();
                if (frames == 0) window->show();
                ++frames;
                pacer.afterFrame();
            }
        }
    }  // the engine and its GL objects go before the context and the window
    pf::quitVideo();
    SDL_Quit();
    return code;
}

}  // namespace app

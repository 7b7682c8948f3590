// The browser side of a windowed run: syncing the data folder after commits, and a read-only
// probe the page (and its tests) can ask. The page-side half is app/web/quorvant-pre.js.
#ifdef __EMSCRIPTEN__
#include "app/Web.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/audio/DeferredAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MixerAudio.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/PerfOverlay.h"
#include "engine/ui/UI.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/vehicle/VehicleController.h"
#include "game/play/LevelManager.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace app::web {
namespace {
engine::Engine* current = nullptr;
engine::DeferredAudio* waitingAudio = nullptr;  // the run's sound until its device opens
}  // namespace

engine::Engine* running() { return current; }

std::unique_ptr<engine::AudioBackend> audioOnFirstGesture() {
    auto audio = std::make_unique<engine::DeferredAudio>();
    waitingAudio = audio.get();
    return audio;
}

void afterFrame(engine::Engine& eng, double workSeconds) {
    current = &eng;
    EM_ASM({ Module.qvFrameDone&& Module.qvFrameDone($0); }, workSeconds * 1000.0);
    // After the first frame, one clip a frame, what the menu already plays is made ready for
    // the first touch.
    static int frames = 0;
    if (waitingAudio && frames++ > 0) waitingAudio->warmOne();
    // A commit only happened when the stored values moved and nothing is left pending; the
    // snapshot is a few dozen keys, cheaper than asking the file system every frame.
    static std::map<std::string, std::int32_t> synced;
    static bool first = true;
    const auto& prefs = eng.prefs();
    if (prefs.pending() || (!first && prefs.values() == synced)) return;
    first = false;
    synced = prefs.values();
    EM_ASM(Module.qvSyncData && Module.qvSyncData(););
}

bool phoneClass() {
    static const bool phone = EM_ASM_INT({
        var mobile = navigator.userAgentData && navigator.userAgentData.mobile;
        var coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
        return mobile || (coarse && Math.min(screen.width, screen.height) <= 600) ? 1 : 0;
    });
    return phone;
}

void holdCanvasRatio(float ratio) {
    // SDL sizes the canvas again on a resize, asking quorvant-lib.js for the ratio.
    EM_ASM(
        {
            if (Module.qvCanvasRatio == $0) return;
            Module.qvCanvasRatio = $0;
            window.dispatchEvent(new Event('resize'));
        },
        ratio);
}

void shotTaken(bool ok) {
    EM_ASM({ Module.qvShot = {ok : !!$0}; }, ok ? 1 : 0);
}

}  // namespace app::web

// The page's word on its last sync: empty once IndexedDB holds every commit.
// From the page's first gesture, while the browser still counts it as one. True once open.
extern "C" EMSCRIPTEN_KEEPALIVE int qv_open_audio() {
    if (!app::web::waitingAudio) return 0;
    app::web::waitingAudio->open(engine::platform::openAudio());
    app::web::waitingAudio = nullptr;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void qv_storage_problem(const char* problem) {
    if (app::web::current) app::web::current->prefs().setOuterProblem(problem ? problem : "");
}

// What a player would see, as JSON: the scene, the game clock, the level's outcome, the saved keys.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qv_state() {
    static std::string out;
    auto* eng = app::web::current;
    if (!eng) return "{}";
    out = "{\"scene\":\"" + (eng->hasActiveScene() ? eng->scene().name() : std::string()) + "\"";
    out += ",\"time\":" + std::to_string(eng->time().time);
    out += ",\"timeScale\":" + std::to_string(eng->time().timeScale);
    out += std::string(",\"won\":") + (game::LevelManager::winBool ? "true" : "false");
    out += std::string(",\"failed\":") + (game::LevelManager::isFail ? "true" : "false");
    float speed = 0.0f;
    std::string pressed;
    if (eng->hasActiveScene()) {
        for (auto* v : eng->scene().all<game::VehicleController>())
            if (v->gameObject().isLive()) speed = std::max(speed, v->speedKmh());
        for (auto* b : eng->scene().all<engine::UIButton>())
            if (b->pressed()) pressed += (pressed.empty() ? "\"" : ",\"") + b->gameObject().name + "\"";
    }
    // The frame set-up in force: quality and cap, the 3D view's share of the canvas, the canvas.
    if (eng->hasActiveScene())
        if (auto* perf = eng->scene().findFirst<engine::PerfOverlay>())
            out += ",\"quality\":\"" + perf->quality + "\",\"viewScale\":" + std::to_string(perf->renderScale);
    const glm::ivec2 canvas = eng->renderer().drawableSize();
    out += ",\"canvas\":[" + std::to_string(canvas.x) + "," + std::to_string(canvas.y) + "]";
    out += std::string(",\"phone\":") + (app::web::phoneClass() ? "true" : "false");
    out += ",\"tilt\":" + std::to_string(eng->input().hasTiltSensor ? eng->input().tilt : 0.0f);
    out += std::string(",\"tiltSensor\":") + (eng->input().hasTiltSensor ? "true" : "false");
    out += ",\"speedKmh\":" + std::to_string(speed) + ",\"pressed\":[" + pressed + "]";
    // The language in use and one caption as drawn, so a test can tell the catalogue was read.
    out += ",\"language\":\"" + game::shownLanguage(eng->prefs()) + "\",\"playCaption\":\"" + engine::tr("PLAY") + "\"";
    out += ",\"notice\":\"" + eng->prefs().notice() + "\"";
    out += ",\"pending\":" + std::string(eng->prefs().pending() ? "true" : "false") + ",\"keys\":{";
    bool firstKey = true;
    for (const auto& [k, v] : eng->prefs().values()) {
        out += (firstKey ? "\"" : ",\"") + k + "\":" + std::to_string(v);
        firstKey = false;
    }
    out += "}}";
    return out.c_str();
}
#endif

// What the page of a phone asks of the game: hold it while the phone is upright, and where a
// named control is on the screen (for the page's tests).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/Web.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"

// 1 while the rotate notice covers the game: game time and sound stand still behind it.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_hold_for_rotate(int hold) {
    static bool held = false, audioWasPaused = false;
    engine::Engine* eng = app::web::running();
    if (!eng || (hold != 0) == held) return;
    held = hold != 0;
    if (held) {
        eng->time().holds += 1;
        audioWasPaused = eng->audio().paused();
        eng->audio().setPaused(true);
    } else {
        eng->time().holds -= 1;
        eng->audio().setPaused(audioWasPaused);
    }
}

// The first live UI element of that name, in window units (CSS px): its rectangle and where a
// finger presses it. "null" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qv_find(const char* name) {
    static std::string out;
    out = "null";
    engine::Engine* eng = app::web::running();
    if (!eng || !eng->hasActiveScene()) return out.c_str();
    const engine::UISystem& ui = eng->ui();
    for (engine::RectTransform* r : eng->scene().all<engine::RectTransform>()) {
        if (!r->gameObject().isLive() || r->gameObject().name != name) continue;
        auto json = [&](const char* key, engine::UIRectF c) {
            glm::vec2 p = ui.toWindow({c.x, c.y});
            return std::string("\"") + key + "\":{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) +
                   ",\"w\":" + std::to_string(c.w * ui.scale()) + ",\"h\":" + std::to_string(c.h * ui.scale()) + "}";
        };
        const auto* text = r->gameObject().getComponentInChildren<engine::UIText>();
        float px = text ? text->fontSize * ui.scale() : 0.0f;
        out = "{" + json("rect", r->rect()) + "," + json("touch", ui.touchRect(*r)) +
              ",\"textPx\":" + std::to_string(px) + "}";
        break;
    }
    return out.c_str();
}
#endif

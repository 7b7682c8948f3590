/*
 * Builds the widgets and camera of a level's replay and stores pointers to them in one
 * game::LevelReplay component, which goes back to the caller. The component is created first
 * because buildBar writes into it while making the controls. No click handler is attached here;
 * the buttons are only handed over. The overlay, the notice and the camera start inactive.
 */
#include "content/scenes/ReplayOverlay.h"

#include "content/ui/Palette.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "qv/Version.h"

namespace content {

using namespace engine::ui;
using engine::GameObject;
namespace colors = ui::colors;

namespace {

// A bar across the top, over the HUD's clock: the replay owns the screen while it plays.
void buildBar(engine::Scene& s, game::LevelReplay& r, GameObject* c) {
    GameObject& overlay = layer(s, c, "ReplayOverlay");
    r.overlay = &overlay;
    GameObject& bar =
        rect(s, &overlay, "ReplayBar", {at::top, {0, 12}, {1000, 92}}, {.color = colors::panel, .radius = 18});
    label(s, &bar, "ReplayTitle", "Replay", {at::left, {24, 0}, {170, 48}},
          {.color = colors::gold, .fontSize = 32, .bold = true, .align = engine::UIText::Align::Left});
    const char* speeds[] = {"1x", "2x", "4x"};
    // Offsets run 210, 310, 410; at 88 wide, neighbours keep 12 units between them.
    for (int i = 0; i < 3; ++i) {
        GameObject& b = button(s, &bar, std::string("ReplaySpeed") + speeds[i], speeds[i],
                               {at::left, {210.0f + 100.0f * static_cast<float>(i), 0}, {88, 68}},
                               {.color = colors::primary, .fontSize = 28});
        // Pushed in the order 1x, 2x, 4x, so an index into speedBtns matches the order of the
        // labels above.
        r.speedBtns.push_back(&b);
    }
    r.viewBtn = &button(s, &bar, "ReplayViewBtn", "Orbit camera", {at::left, {520, 0}, {260, 68}},
                        {.color = colors::neutral, .fontSize = 26});
    r.viewCaption = r.viewBtn->getComponentInChildren<engine::UIText>();
    r.backBtn = &mainAction(button(s, &bar, "ReplayBackBtn", "Back", {at::right, {-24, 0}, {180, 68}},
                                   {.color = colors::go, .fontSize = 26}));
    // A child of the overlay, so it shows and hides with the bar; blocks is false as it only
    // carries text.
    GameObject& box = rect(s, &overlay, "ReplayMessageBox", {at::center, {0, -100}, {900, 80}},
                           {.color = colors::panel, .radius = 18, .blocks = false});
    r.message = &label(s, &box, "ReplayMessage", "", {at::center, {0, 0}, {880, 56}},
                       {.color = colors::gold, .fontSize = 32, .bold = true});
    overlay.setActive(false);
}

}  // namespace

game::LevelReplay& addLevelReplay(engine::Scene& s) {
    GameObject& keeper = s.create("LevelReplay");
    auto& r = keeper.addComponent<game::LevelReplay>();
    r.version = qv::kVersion;
    GameObject& c = canvas(s, "ReplayCanvas", 800);
    buildBar(s, r, &c);
    // On the panels, when a replay cannot be shown.
    GameObject& notice = rect(s, &c, "ReplayNotice", {at::top, {0, 24}, {1000, 64}},
                              {.color = colors::panel, .radius = 16, .blocks = false});
    r.noticeText = &label(s, &notice, "ReplayNoticeText", "", {at::center, {0, 0}, {980, 48}}, {.fontSize = 26});
    // The notice hangs from the canvas rather than the overlay, so it can show while the overlay
    // is inactive.
    r.notice = &notice;
    notice.setActive(false);
    GameObject& cam = s.create("ReplayCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.depth = 100.0f;
    r.camera = &cam;
    cam.setActive(false);
    return r;
}

}  // namespace content

#include "content/scenes/SettingsPanel.h"

#include "content/scenes/MenuDressing.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/MainMenu.h"
#include "game/outreach/GamelinkBTNSettings.h"
#include "game/services/GraphicsChoice.h"
#include "game/services/Services.h"
#include "qv/Version.h"

namespace content {

using engine::GameObject;
using engine::Scene;
using namespace ui;
namespace pal = ui::palette;

namespace {

constexpr glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0};

}  // namespace

void buildSettingsPanel(Scene& s, game::MainMenu& mm, GameObject& overlays) {
    GameObject* card = nullptr;
    // Where the platform can hand over the usage log (the browser), a row more holds its button.
    const bool usageLog = static_cast<bool>(s.engine().platform().exportUsageLog);
    GameObject& settings = dialog(s, &overlays, "SettingsPanel", {820, usageLog ? 620.0f : 560.0f}, menuDialog(), card);
    mm.settingPanel = &settings;
    label(s, card, "SettingsTitle", "Settings", {kTop, {0, 26}, {360, 56}}, {.fontSize = 46, .bold = true});
    button(s, card, "CloseSettings", "X", {kTopRight, {-18, 18}, {76, 76}},
           menuButton({.color = pal::warn, .fontSize = 40}), [&mm] { mm.closeSetting(); });
    label(s, card, "SoundLabel", "Sound", {kTop, {0, 110}, {400, 44}}, {.fontSize = 32});
    GameObject& on =
        menu::highlightedButton(s, card, "SoundOnButton", "On", {kTop, {-130, 168}, {220, 92}},
                                menuButton({.color = pal::plain, .fontSize = 34}), [&mm] { mm.soundOn(); });
    GameObject& off = menu::highlightedButton(s, card, "MuteButton", "Off", {kTop, {130, 168}, {220, 92}},
                                              menuButton({.color = pal::plain, .fontSize = 34}), [&mm] { mm.mute(); });
    mm.soundBtn = on.getComponent<engine::UIImage>();
    mm.muteBtn = off.getComponent<engine::UIImage>();
    label(s, card, "SteeringLabel", "Steering", {kTop, {0, 300}, {400, 44}}, {.fontSize = 32});
    mm.tiltBtn = &menu::highlightedButton(s, card, "TiltButton", "Tilt", {kTop, {-240, 362}, {210, 110}},
                                          menuButton({.color = pal::paper, .fontSize = 34}), [&mm] { mm.tilt(); });
    mm.btnBtn = &menu::highlightedButton(s, card, "ButtonsButton", "Buttons", {kTop, {0, 362}, {210, 110}},
                                         menuButton({.color = pal::paper, .fontSize = 34}), [&mm] { mm.btn(); });
    mm.wheelbtn = &menu::highlightedButton(s, card, "WheelButton", "Wheel", {kTop, {240, 362}, {210, 110}},
                                           menuButton({.color = pal::paper, .fontSize = 34}), [&mm] { mm.wheel(); });
    // The window's graphics: each tap saves the next choice, which the window applies at once.
    auto graphicsButton = [&s, card](const char* name, float x, auto cycle, auto caption) {
        engine::PrefsStore& prefs = s.engine().prefs();
        GameObject& b = button(s, card, name, caption(prefs, game::settings()), {kTop, {x, 482}, {340, 66}},
                               menuButton({.color = pal::plain, .fontSize = 26}), {});
        // Redrawn each frame: a caption holds a number, so it follows the language only when remade.
        if (auto* text = b.getComponentInChildren<engine::UIText>())
            text->gameObject().addComponent<menu::LiveLabel>().text = [&prefs, caption] {
                return caption(prefs, game::settings());
            };
        b.getComponent<engine::UIButton>()->onClick = [&prefs, cycle] { cycle(prefs, game::settings()); };
    };
    graphicsButton("QualityButton", -190, game::cycleQuality, game::qualityCaption);
    graphicsButton("FrameCapButton", 190, game::cycleFrameCap, game::frameCapCaption);
    // Still to come here: music and effects volumes, steering sensitivity per mode and the tilt
    // dead zone, each a game::choose…/chosen… pair in game/services/PlayerChoice.h.
    auto& settingsPromo = card->addComponent<game::GamelinkBTNSettings>();
    button(s, card, "SettingsMoreGames", "More games", {kTopLeft, {18, 18}, {200, 76}},
           menuButton({.color = pal::plain, .fontSize = 26}), [&settingsPromo] { settingsPromo.promoFive(); });
    auto& version = label(s, card, "VersionLabel", "", {kTop, {0, 82}, {300, 28}},
                          {.color = {0.75f, 0.8f, 0.9f, 1}, .fontSize = 24});
    version.gameObject().addComponent<menu::LiveLabel>().text = [] {
        return engine::trf("Version {1}", {qv::kVersion});
    };
    if (auto& exportLog = s.engine().platform().exportUsageLog)
        button(s, card, "SettingsUsageLog", engine::N_("Usage log"), {kTop, {0, 558}, {240, 50}},
               menuButton({.color = pal::plain, .fontSize = 24}), [&exportLog] { exportLog(); });
    settings.setActive(false);
}

}  // namespace content

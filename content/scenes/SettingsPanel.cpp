#include "content/scenes/SettingsPanel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <functional>

#include "content/scenes/MenuDressing.h"
#include "content/ui/Icons.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Translate.h"
#include "game/frontend/MainMenu.h"
#include "game/outreach/GamelinkBTNSettings.h"
#include "game/play/Ghost.h"
#include "game/services/settings/GraphicsChoice.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/services/Services.h"
#include "game/shared/SavedKeys.h"
#include "qv/Version.h"

namespace content {

using engine::GameObject;
using engine::Scene;
using namespace ui;
namespace pal = ui::palette;

namespace {

// The card is 1180 wide with its centre at 590, so this column is centred 300 units from the left
// edge. Its widest row ends at 564, short of the right column's start at 600.
constexpr float kColumn = -290;  // the left column's centre, from the card's

// One row of the right-hand column: the setting's name, its value in words or figures, and
// arrows either side to move it.
struct Row {
    // Prefix for the names of the row's objects: "MusicVolume" gives MusicVolumeLabel,
    // MusicVolumeValue, MusicVolumeDown and MusicVolumeUp.
    const char* name;
    const char* caption;
    std::function<std::string()> show;
    std::function<void(int)> step;  // -1 or +1
};

void row(Scene& s, GameObject* card, float y, const Row& r) {
    // Arrows a finger's reach apart, rows too: a phone's thumb must not take the neighbour.
    std::string name = r.name;
    label(s, card, name + "Label", r.caption, {at::topLeft, {600, y}, {220, 64}},
          {.fontSize = 25, .align = engine::UIText::Align::Left});
    auto* value = &label(s, card, name + "Value", r.show(), {at::topLeft, {820, y}, {140, 64}},
                         {.color = pal::gold, .fontSize = 26, .bold = true});
    auto nudge = [value, r](int by) {
        r.step(by);
        value->text = r.show();
    };
    iconButton(s, card, name + "Down", icons::arrowLeft(), {at::topLeft, {970, y}, {72, 64}},
               menuButton({.color = pal::plain}), [nudge] { nudge(-1); });
    iconButton(s, card, name + "Up", icons::arrowRight(), {at::topLeft, {1062, y}, {72, 64}},
               menuButton({.color = pal::plain}), [nudge] { nudge(1); });
}

// Rounds to the nearest whole number, since plain truncation could show a share stored just under
// 0.7 as 69%. Shares above one are fine: 3 shows as 300%.
std::string percent(float v) { return std::to_string(int(std::lround(v * 100.0f))) + "%"; }

// A setting held as a share, shown in whole percent and moved a step at a time.
Row percentRow(const char* name, const char* caption, float lo, float hi, float step, std::function<float()> get,
               std::function<void(float)> set) {
    return {name, caption, [get] { return percent(get()); },
            [=](int by) {
                // Rounded to the step so repeated presses land on whole figures.
                float v = std::round((get() + float(by) * step) / step) * step;
                set(std::clamp(v, lo, hi));
            }};
}

// Each language named in its own tongue, so a player lost in another can find theirs.
Row languageRow(engine::PrefsStore& p) {
    // The two arrays run in parallel, and the 3 and 4 used below follow from their length; a new
    // language needs an entry in both and new bounds.
    static constexpr const char* kCodes[] = {"", "en", "de", "fr"};
    static constexpr const char* kNames[] = {"System", "English", "Deutsch", "Fran\u00e7ais"};
    auto current = [&p] {
        std::string code = game::chosenLanguage(p);
        // Tests the first three codes and otherwise ends on index 3, so the result is a valid
        // index whatever the preferences hold.
        int i = 0;
        while (i < 3 && code != kCodes[i]) ++i;
        return i;
    };
    return {"Language", "Language", [current] { return std::string(kNames[current()]); },
            [&p, current](int by) { game::chooseLanguage(p, kCodes[(current() + by + 4) % 4]); }};
}

// Reads the volumes from the preferences, so a new choice must be stored before this is called.
void applyVolumes(engine::Engine& e) {
    e.audio().setChannelVolume(engine::AudioSystem::Channel::Music,
                               game::chosenMusicVolume(e.prefs(), game::settings()));
    e.audio().setChannelVolume(engine::AudioSystem::Channel::Effects,
                               game::chosenEffectsVolume(e.prefs(), game::settings()));
}

// Volumes, the chase camera and the language on one page of the right-hand column, the steering
// feel on the other: eight rows a finger apart do not fit one card on a phone.
void buildRows(Scene& s, GameObject* card) {
    engine::Engine& e = s.engine();
    engine::PrefsStore& p = e.prefs();
    const auto& set = game::settings();
    auto steer = [&](const char* name, const char* caption, game::SteerSource src) {
        return percentRow(
            name, caption, 0.25f, 3, 0.25f, [&p, &set, src] { return game::chosenSteerSensitivity(p, set, src); },
            [&p, src](float v) { game::chooseSteerSensitivity(p, src, v); });
    };
    const Row general[] = {
        percentRow(
            "MusicVolume", "Music", 0, 1, 0.1f, [&p, &set] { return game::chosenMusicVolume(p, set); },
            [&e](float v) {
                game::chooseMusicVolume(e.prefs(), v);
                applyVolumes(e);
            }),
        percentRow(
            "EffectsVolume", "Effects", 0, 1, 0.1f, [&p, &set] { return game::chosenEffectsVolume(p, set); },
            [&e](float v) {
                game::chooseEffectsVolume(e.prefs(), v);
                applyVolumes(e);
            }),
        percentRow(
            "ChaseDistance", "Camera distance", 0.5f, 2, 0.1f, [&p] { return game::chosenChaseDistance(p); },
            [&p](float v) { game::chooseChaseDistance(p, v); }),
        languageRow(p),
    };
    const Row feel[] = {
        steer("SteerButtons", "Button steering", game::SteerSource::Buttons),
        steer("SteerWheel", "Wheel steering", game::SteerSource::Wheel),
        steer("SteerTilt", "Tilt steering", game::SteerSource::Tilt),
        percentRow(
            "TiltDeadZone", "Tilt dead zone", 0, 0.5f, 0.05f, [&p, &set] { return game::chosenTiltDeadZone(p, set); },
            [&p](float v) { game::chooseTiltDeadZone(p, v); }),
    };
    GameObject& generalPage = layer(s, card, "GeneralPage");
    GameObject& feelPage = layer(s, card, "SteeringFeelPage");
    auto fillPage = [&](GameObject& page, const auto& rows) {
        float y = 204;
        for (const Row& r : rows) {
            row(s, &page, y, r);
            y += 96;
        }
    };
    fillPage(generalPage, general);
    fillPage(feelPage, feel);
    feelPage.setActive(false);
    // The page shown wears the lit face.
    auto faces = std::make_shared<std::array<engine::UIImage*, 2>>();
    auto tab = [&](int i, const char* name, const char* caption, GameObject* show, GameObject* hide) {
        GameObject& b = button(s, card, name, caption, {at::topLeft, {600.0f + 274.0f * float(i), 108}, {260, 72}},
                               menuButton({.color = i == 0 ? pal::chosen : pal::notChosen, .fontSize = 24}));
        (*faces)[i] = b.getComponent<engine::UIImage>();
        b.getComponent<engine::UIButton>()->onClick = [show, hide, faces, i] {
            show->setActive(true);
            hide->setActive(false);
            (*faces)[i]->color = pal::chosen;
            (*faces)[1 - i]->color = pal::notChosen;
        };
    };
    tab(0, "GeneralTab", "General", &generalPage, &feelPage);
    tab(1, "SteeringFeelTab", "Steering feel", &feelPage, &generalPage);
}

constexpr const char* kGhostOn = engine::N_("Ghost bus: on");
constexpr const char* kGhostOff = engine::N_("Ghost bus: off");

// A button that shows a choice and moves to the next on each tap.
void cycleButton(Scene& s, GameObject* card, const char* name, Place place, std::function<void()> cycle,
                 std::function<std::string()> caption) {
    // Created without a click handler; the handler is set at the end, once the caption is
    // connected.
    GameObject& b = button(s, card, name, caption(), place, menuButton({.color = pal::plain, .fontSize = 24}), {});
    // Remade each frame, so it follows both the choice and the language.
    if (auto* text = b.getComponentInChildren<engine::UIText>())
        text->gameObject().addComponent<menu::LiveLabel>().text = caption;
    // The handler only has to change the setting, as the LiveLabel picks up the new caption by
    // itself.
    b.getComponent<engine::UIButton>()->onClick = std::move(cycle);
}

// Graphics, speed units and language, under the steering buttons.
void buildChoices(Scene& s, GameObject* card) {
    engine::PrefsStore& p = s.engine().prefs();
    const auto& set = game::settings();
    // The window applies a saved graphics choice at once.
    cycleButton(
        s, card, "QualityButton", {at::top, {kColumn - 132, 350}, {256, 64}},
        [&p, &set] { game::cycleQuality(p, set); }, [&p, &set] { return game::qualityCaption(p, set); });
    cycleButton(
        s, card, "FrameCapButton", {at::top, {kColumn + 132, 350}, {256, 64}},
        [&p, &set] { game::cycleFrameCap(p, set); }, [&p, &set] { return game::frameCapCaption(p, set); });
    cycleButton(
        s, card, "UnitsButton", {at::top, {kColumn - 132, 446}, {256, 64}},
        [&p] {
            game::chooseUnits(
                p, game::chosenUnits(p) == game::SpeedUnits::Kmh ? game::SpeedUnits::Mph : game::SpeedUnits::Kmh);
        },
        [&p] { return std::string("Speed: ") + game::unitsCaption(game::chosenUnits(p)); });
    cycleButton(
        s, card, "GhostButton", {at::top, {kColumn + 132, 446}, {256, 64}},
        [&p] { p.setInt(game::keys::Ghost, game::ghostWanted(p) ? 2 : 1); },
        [&p] { return engine::tr(game::ghostWanted(p) ? kGhostOn : kGhostOff); });
}

// The sound and control-mode buttons the main menu drives.
void buildPartButtons(Scene& s, game::MainMenu& mm, GameObject* card) {
    label(s, card, "SoundLabel", "Sound", {at::top, {kColumn, 84}, {160, 36}}, {.fontSize = 28});
    GameObject& on = menu::highlightedButton(
        s, card, "SoundOnButton", "On", {at::top, {kColumn - 120, 122}, {200, 70}},
        menuButton({.color = pal::plain, .fontSize = 32}), [&mm] { mm.soundOn(); }, true);
    GameObject& off = menu::highlightedButton(
        s, card, "MuteButton", "Off", {at::top, {kColumn + 120, 122}, {200, 70}},
        menuButton({.color = pal::plain, .fontSize = 32}), [&mm] { mm.mute(); }, true);
    leadIcon(s, on, icons::soundOn(), pal::paper);
    leadIcon(s, off, icons::soundOff(), pal::paper);
    mm.soundBtn = on.getComponent<engine::UIImage>();
    mm.muteBtn = off.getComponent<engine::UIImage>();
    label(s, card, "SteeringLabel", "Steering", {at::top, {kColumn, 204}, {400, 36}}, {.fontSize = 28});
    mm.tiltBtn = &menu::highlightedButton(s, card, "TiltButton", "Tilt", {at::top, {kColumn - 186, 242}, {178, 84}},
                                          menuButton({.color = pal::notChosen, .fontSize = 24}), [&mm] { mm.tilt(); });
    mm.btnBtn = &menu::highlightedButton(s, card, "ButtonsButton", "Buttons", {at::top, {kColumn, 242}, {178, 84}},
                                         menuButton({.color = pal::notChosen, .fontSize = 24}), [&mm] { mm.btn(); });
    mm.wheelbtn =
        &menu::highlightedButton(s, card, "WheelButton", "Wheel", {at::top, {kColumn + 186, 242}, {178, 84}},
                                 menuButton({.color = pal::notChosen, .fontSize = 24}), [&mm] { mm.wheel(); });
    // Each mode's picture over its word, so the lit one reads at a glance and the word has the
    // button's whole width in every language.
    auto pictureOver = [&](GameObject& b, const icons::Tex& tex) {
        auto* cap = b.children()[0]->getComponent<engine::RectTransform>();
        cap->offset.y += 20;
        cap->size.y = 34;
        icon(s, &b, b.name + "Icon", tex, {at::top, {0, 8}, {36, 36}}, pal::ink);
    };
    pictureOver(*mm.tiltBtn, icons::tilt());
    pictureOver(*mm.btnBtn, icons::buttons());
    pictureOver(*mm.wheelbtn, icons::steeringWheel());
}

}  // namespace

void buildSettingsPanel(Scene& s, game::MainMenu& mm, GameObject& overlays) {
    applyVolumes(s.engine());
    GameObject* card = nullptr;
    GameObject& settings = dialog(s, &overlays, "SettingsPanel", {1180, 630}, menuDialog(), card);
    // Below the small banner at the top of the screen.
    card->getComponent<engine::RectTransform>()->offset.y = 40;
    mm.settingPanel = &settings;
    label(s, card, "SettingsTitle", "Settings", {at::top, {0, 14}, {500, 50}}, {.fontSize = 42, .bold = true});
    button(s, card, "CloseSettings", "X", {at::topRight, {-16, 16}, {68, 68}},
           menuButton({.color = pal::warn, .fontSize = 40}), [&mm] { mm.closeSetting(); });
    auto& settingsPromo = card->addComponent<game::GamelinkBTNSettings>();
    engine::ui::outsideLink(button(s, card, "SettingsMoreGames", "More games", {at::topLeft, {18, 18}, {200, 76}},
                                   menuButton({.color = pal::plain, .fontSize = 26}),
                                   [&settingsPromo] { settingsPromo.promoFive(); }));
    auto& version = label(s, card, "VersionLabel", "", {at::top, {kColumn, 596}, {300, 30}},
                          {.color = {0.75f, 0.8f, 0.9f, 1}, .fontSize = 24});
    version.gameObject().addComponent<menu::LiveLabel>().text = [] {
        return engine::trf("Version {1}", {qv::kVersion});
    };
    buildPartButtons(s, mm, card);
    buildChoices(s, card);
    buildRows(s, card);
    // Where the platform can hand over the usage log (the browser), its button goes last.
    if (auto& exportLog = s.engine().platform().exportUsageLog)
        button(s, card, "SettingsUsageLog", engine::N_("Usage log"), {at::top, {kColumn + 132, 542}, {256, 64}},
               menuButton({.color = pal::plain, .fontSize = 24}), [&exportLog] { exportLog(); });
    settings.setActive(false);
}

}  // namespace content

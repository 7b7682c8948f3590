/*
 * Builds a complete level scene when the engine asks for one: the town's look, the shared rig,
 * panel buttons, sound, controls, weather, and the loader with the chosen level's set-up.
 * buildLevelScene fixes the order: buildRig makes the HUD and the buses first, then one wiring
 * helper after another works on the result. Most helpers create a scene object, put a game
 * component on it, copy HUD pointers into its fields and give the buttons lambdas that call it.
 * The level to play is not passed in but read from the static LevelSelection::level, so that has
 * to be set before the scene is built.
 */
#include "content/ui/SaveNotice.h"
#include "content/scenes/LevelScenes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "content/EventProbe.h"
#include "content/assets/BusSoundRig.h"
#include "content/assets/Sounds.h"
#include "content/effects/CrashEffects.h"
#include "content/effects/Effects.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/AdvertFacade.h"
#include "content/scenes/ReplayOverlay.h"
#include "content/scenes/KeyShortcuts.h"
#include "content/scenes/LevelRig.h"
#include "content/scenes/LevelSetup.h"
#include "content/scenes/ScreenshotKey.h"
#include "content/hud/LevelHud.h"
#include "content/world/BusModels.h"
#include "content/world/WorldBuilder.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadLevel.h"
#include "game/frontend/ModeSelect.h"
#include "game/outreach/GamelinkBTNComplete.h"
#include "game/outreach/GamelinkBTNFail.h"
#include "game/outreach/GamelinkBTNPause.h"
#include "game/outreach/inviteFriends.h"
#include "game/passengers/activeArrow.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/services/ads/DesktopAds.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/Respawn.h"
#include "game/presentation/BusSounds.h"
#include "game/play/SoundControl.h"
#include "game/play/crash.h"
#include "game/world/BusControl.h"
#include "game/world/CameraControl.h"
#include "game/world/FR.h"
#include "engine/core/Log.h"

namespace content {

using engine::GameObject;
using engine::Scene;
namespace w = content::world;

namespace {

using namespace level;

// Gathers lamps spread over a bus into one object, so a component can switch them as one.
GameObject& lampGroup(Scene& s, GameObject& bus, const std::string& name, const std::vector<GameObject*>& lamps) {
    GameObject& g = s.create(name, &bus);
    for (GameObject* l : lamps) l->setParent(&g, true);
    // Hiding the group hides the lamps under it, so the indicators start dark and a single
    // setActive on the group switches a whole side of the bus.
    g.setActive(false);
    return g;
}

// The level's panels and their buttons.
void wirePanels(Scene& s, const LevelHud& h) {
    // The manager sits on an object of its own, not on a panel, so hiding a panel does not switch
    // it off. The lambdas below hold a reference to the component, so it must last as long as the
    // buttons that call it.
    GameObject& panels = s.create("LevelManager");
    auto& lm = panels.addComponent<game::LevelManager>();
    lm.completePanel = h.completePanel;
    lm.failpanel = h.failpanel;
    lm.pausePanel = h.pausePanel;
    lm.soundOnBtn = h.soundOnBtn;
    lm.soundOffBtn = h.soundOffBtn;
    lm.wheel = h.wheel;
    lm.btn = h.btn;
    lm.tilt = h.tilt;
    lm.adImg = h.adImg;
    lm.failscores = h.failscores;
    lm.winScores = h.winScores;
    lm.timerTxt = h.pauseTimerTxt;
    lm.DoubleCoinsPannel = {h.DoubleCoinsPannel.begin(), h.DoubleCoinsPannel.end()};
    lm.rateOptions = {h.rateOptions.begin(), h.rateOptions.end()};
    lm.filledStars = {h.filledStars.begin(), h.filledStars.end()};
    onClick(h.pauseBtn, [&lm] { lm.pause(); });
    onClick(h.resumeBtn, [&lm] { lm.resume(); });
    for (GameObject* b : {h.completeReplayBtn, h.failReplayBtn, h.pauseReplayBtn}) onClick(b, [&lm] { lm.rePlay(); });
    for (GameObject* b : {h.completeMenuBtn, h.failMenuBtn, h.pauseMenuBtn}) onClick(b, [&lm] { lm.mainMenu(); });
    onClick(h.nextBtn, [&lm] { lm.nextLevel(); });
    onClick(h.soundOnBtn, [&lm] { lm.soundOn(); });
    onClick(h.soundOffBtn, [&lm] { lm.soundOff(); });
    onClick(h.tilt, [&lm] { lm.tiltSelect(); });
    onClick(h.wheel, [&lm] { lm.wheelSelect(); });
    onClick(h.btn, [&lm] { lm.btnSelect(); });
    onClick(h.doubleBtn, [&lm] { lm.DoubleUpCoins(); });
    // Entry 2 of this list is wired as the button that turns the offer down, while bindKeys
    // watches entry 0 to see whether the offer is up. Reordering the HUD's list breaks both.
    onClick(h.DoubleCoinsPannel[2], [&lm] { lm.AllPannelBtns("nothanksDC"); });
    const char* stars[] = {"onestar", "twostar", "threestar", "fourstar", "fivestar"};
    for (int i = 0; i < 5; ++i) {
        // Each lambda needs its own copy of the name, because the loop variable and the array are
        // gone by the time a star is tapped. With i = 2, starBtns[2] sends "threestar".
        std::string name = stars[i];
        onClick(h.starBtns[i], [&lm, name] { lm.AllPannelBtns(name); });
    }
    onClick(h.rateLinkBtn, [&lm] { lm.AllPannelBtns("ratelink"); });
    for (GameObject* b : h.rateNoThanksBtns) onClick(b, [&lm] { lm.AllPannelBtns("nothanks"); });
    onClick(h.adCloseBtn, [&lm] { lm.closeAdImg(); });
    onClick(h.respawnBtn, [&lm] { lm.Respawn(); });
    onClick(h.respawnNoBtn, [&lm] { lm.Nothanks(); });
}

void buildSound(Scene& s, const LevelHud& h) {
    GameObject& sound = s.create("Sound");
    auto& sc = sound.addComponent<game::SoundControl>();
    // Makes a named child of the sound object with an audio source on it. The pointer returned is
    // only borrowed; the component belongs to the child object.
    auto source = [&](const char* name) { return &s.create(name, &sound).addComponent<engine::AudioSource>(); };
    sc.bgSource = source("Music");
    sc.bgSource->clip = music();
    sc.bgSource->loop = true;
    sc.bgSource->volume = 0.45f;
    sc.bgSource->playOnAwake = true;
    // These two sources get no clip here: the clips go to the sound control separately as failClip
    // and winClip. Only the music source has its clip set and starts by itself.
    sc.failSource = source("FailSound");
    sc.winSource = source("WinSound");
    sc.failClip = failSting();
    sc.winClip = winJingle();
    sc.bgClip1 = musicSnow();
    addBusSounds(s, sound).hornButton = h.hornBtn ? h.hornBtn->getComponent<engine::UIButton>() : nullptr;
}

// The indicators: each bus's lamps on one side in one group, switched by the HUD's arrows.
void wireIndicators(Scene& s, GameObject& signals, const SharedRig& rig) {
    const LevelHud& h = rig.hud;
    auto& bc = signals.addComponent<game::BusControl>();
    // Both lists are filled in the order buildRig made the buses, so the same index means the same
    // bus here and in the rig's lists.
    for (int i = 0; i < w::kBusCount; ++i) {
        bc.leftLight.push_back(&lampGroup(s, *rig.roots[i], "LeftIndicators", rig.buses[i].indicatorsLeft));
        bc.rightLight.push_back(&lampGroup(s, *rig.roots[i], "RightIndicators", rig.buses[i].indicatorsRight));
    }
    bc.leftLightOnBtn = h.leftLightOnBtn;
    bc.LeftLightOffBtn = h.LeftLightOffBtn;
    bc.RightLightOnBtn = h.RightLightOnBtn;
    bc.RightLightOffBtn = h.RightLightOffBtn;
    onClick(h.leftLightOnBtn, [&bc] { bc.leftLightOn(); });
    onClick(h.LeftLightOffBtn, [&bc] { bc.leftLightOff(); });
    onClick(h.RightLightOnBtn, [&bc] { bc.rightLightOn(); });
    onClick(h.RightLightOffBtn, [&bc] { bc.rightLightOff(); });
}

// The forward and reverse buttons of the HUD get their actions here; onClick passes over either
// one if the HUD was built without it.
void wireGear(GameObject& signals, const LevelHud& h) {
    auto& fr = signals.addComponent<game::FR>();
    fr.forward = h.forward;
    fr.reverse = h.reverse;
    fr.forwardRed = h.forwardRed;
    fr.forwardBlack = h.forwardBlack;
    fr.reverseBlack = h.reverseBlack;
    fr.reverseRed = h.reverseRed;
    onClick(h.forwardBtn, [&fr] { fr.forwardMove(); });
    onClick(h.reverseBtn, [&fr] { fr.reverseMove(); });
}

// The bus's views, the screenshot share and the cross-promotion buttons of the panels.
void wireViewsAndSharing(GameObject& signals, const SharedRig& rig) {
    const LevelHud& h = rig.hud;
    auto& cc = signals.addComponent<game::CameraControl>();
    cc.dashboard1 = h.dashboard1;
    cc.dashboard2 = h.dashboard2;
    // The camera lists hold one entry per bus, in bus order, as buildRig pushed them; each camera
    // starts inactive.
    cc.sideCam = rig.sideCams;
    cc.frontCam = rig.frontCams;
    cc.subCam = rig.subCams;
    onClick(h.cameraBtn, [&cc] { cc.nextCam(); });

    auto& shot = signals.addComponent<game::inviteFriends>();
    shot.startX = 0.0f;
    shot.startY = 0.0f;
    shot.valueX = 10000;
    shot.valueY = 10000;
    onClick(h.shareBtn, [&shot] { shot.shareScreenshot(); });
    // The test has to come before the call: addComponent runs while the arguments are being worked
    // out, so the null check inside onClick would be too late to protect it.
    if (h.promoComplete)
        onClick(h.promoComplete, [&c = h.promoComplete->addComponent<game::GamelinkBTNComplete>()] { c.promoOne(); });
    if (h.promoFail) onClick(h.promoFail, [&c = h.promoFail->addComponent<game::GamelinkBTNFail>()] { c.promoTwo(); });
    if (h.promoPause)
        onClick(h.promoPause, [&c = h.promoPause->addComponent<game::GamelinkBTNPause>()] { c.promoThree(); });
}

void bindKeys(GameObject& signals, const LevelHud& h) {
    auto& keys = signals.addComponent<KeyShortcuts>();
    // KeyShortcuts taps only the first button in a list that is live, interactable and not
    // covered, so the order decides what a key does. With P, resumeBtn wins whenever it can be
    // tapped; otherwise the press reaches pauseBtn, and one press can never do both. For Escape
    // the advert's named buttons are tried before the listed ones, and pauseBtn stands last so
    // that it acts only when nothing else can be closed. The bare true on C adds the gamepad's
    // camera button.
    keys.bindings = {
        {engine::Key::C, {h.cameraBtn}, true},
        // The back key closes what is up, else pauses: a panel's way out, never a reward given up.
        {engine::Key::Escape,
         {h.resumeBtn, h.tutorialCloseBtn, h.instructionCloseBtn, h.modeInstructionCloseBtn, h.respawnNoBtn,
          h.completeMenuBtn, h.failMenuBtn, h.pauseBtn},
         false,
         {game::DesktopAds::kCloseButton, game::DesktopAds::kSkipButton}},
        {engine::Key::P, {h.resumeBtn, h.pauseBtn}},
        {engine::Key::Enter,
         {h.tutorialCloseBtn, h.instructionCloseBtn, h.modeInstructionCloseBtn, h.nextBtn, h.failReplayBtn}}};
    // The arrows steer while driving; with a panel up they move the focus between its buttons.
    std::vector<GameObject*> panels = {
        h.completePanel,        h.failpanel,     h.pausePanel,           h.tutorialpanel, h.instructionPanel,
        h.modeInstructionPanel, h.RespawnPannel, h.DoubleCoinsPannel[0], h.loadingPannel};
    // The list is captured by value because the local vector ends with this function. The test
    // runs afresh at each call, so it follows panels as they open and close, and it skips null
    // entries for panels the HUD lacks. A new panel with buttons has to be added to the list, or
    // the arrows will not move the focus on it.
    signals.addComponent<engine::FocusGate>().open = [panels] {
        return std::any_of(panels.begin(), panels.end(), [](GameObject* p) { return p && p->isLive(); });
    };
}

void buildSignals(Scene& s, const SharedRig& rig) {
    // The object stands apart from the HUD, so the indicators, gear, views and key bindings do not
    // go inactive when a panel is hidden.
    GameObject& signals = s.create("BusSignals");
    wireIndicators(s, signals, rig);
    wireGear(signals, rig.hud);
    wireViewsAndSharing(signals, rig);
    bindKeys(signals, rig.hud);
}

// Rain and snow, shown by the chosen weather.
void wireWeather(Scene& s, const LevelHud& h) {
    GameObject& weather = s.create("Weather");
    // Both kinds are built whatever weather was chosen; ModeSelect is handed the two sets and
    // holds the ground cover and the falling effect separately.
    auto rain = buildWeather(s, WeatherParticles::Kind::Rain, &weather);
    auto snow = buildWeather(s, WeatherParticles::Kind::Snow, &weather);
    auto& ms = weather.addComponent<game::ModeSelect>();
    ms.rainLevels = rain.ground;
    ms.snowLevels = snow.ground;
    ms.rain = rain.effect;
    ms.snow = snow.effect;
    ms.instructionPanel = h.modeInstructionPanel;
    // Level 1's own dressings are the same ground cover, shown when its instructions close.
    ms.level1Rain = rain.ground;
    ms.level1Snow = snow.ground;
    onClick(h.modeInstructionCloseBtn, [&ms] { ms.closeInstruction(); });
}

// The loading panel names the level to come and gives a tip for the road.
void nameLoading(const LevelHud& h, int level, const LevelFile& file) {
    static constexpr const char* kTips[] = {"Tip: touch both station markers, then wait for the doors.",
                                            "Avoid traffic, people and water. Beat the clock!",
                                            "Roads are slippery: brake early."};
    // The name is translated by itself before it goes into the pattern, since the finished line,
    // with its number, is not a fixed phrase that could be looked up.
    if (h.loadingTitleTxt)
        h.loadingTitleTxt->text = engine::trf("Level {1}: {2}", {std::to_string(level), engine::tr(file.name.c_str())});
    if (h.loadingTownTxt) h.loadingTownTxt->text = file.town == Town::Harbour ? "Harbour" : "Suburb";
    // The remainder picks one of the three tips: level 6 gives entry 0, level 7 entry 1, level 8
    // entry 2. The 3 must change along with the number of tips.
    if (h.loadingTipTxt) h.loadingTipTxt->text = kTips[static_cast<std::size_t>(level) % 3];
}

// The loader and the ten level set-ups; returns the chosen level.
int wireLoader(Scene& s, int firstLevel, SharedRig& rig, const LevelSceneOptions& opt) {
    const LevelHud& h = rig.hud;
    // Set-ups: only the chosen level's is filled; the others stay empty and hidden, which the
    // loader cannot tell apart and which keeps the load quick.
    GameObject& loaderObj = s.create("LoadLevel");
    auto& ll = loaderObj.addComponent<game::LoadLevel>();
    // Pointers to the loader's separately named fields let the loop fill them by index. There are
    // ten, so kSetups must not exceed that.
    GameObject** slots[] = {&ll.level1, &ll.level2, &ll.level3, &ll.level4, &ll.level5,
                            &ll.level6, &ll.level7, &ll.level8, &ll.level9, &ll.level10};
    int chosen = game::LevelSelection::level;
    for (int k = 1; k <= game::levels::kSetups; ++k) {
        // k counts set-ups within this scene and n is the level's overall number: with firstLevel
        // 11, k = 3 is level 13, stored in the loader's level3.
        int n = firstLevel + k - 1;
        GameObject& root = s.create("Setup" + std::to_string(n));
        // Hidden before anything is built under it, so the contents of the chosen set-up do not
        // show until something activates the root.
        root.setActive(false);
        *slots[k - 1] = &root;
        if (n != chosen) continue;
        LevelLoad load = loadLevelFile(levelFilePath(n));
        if (!load) {
            // The card refuses such a level; one that broke after the menu was read goes back
            // there rather than open an empty world.
            engine::log::error("{}", load.error);
            // The rest of the wiring still runs on this scene after the request, with the chosen
            // set-up left empty. The check covers an engine on which no menu scene was registered.
            if (s.engine().hasScene("MainMenu")) s.engine().loadScene("MainMenu");
            continue;
        }
        auto& holder = root.addComponent<LevelFileHolder>();
        // The parsed file moves into a component on the set-up's own root, so it lives as long as
        // that root instead of ending with this pass of the loop. load.level is spent from here
        // on, which is why the lines below read holder.file.
        holder.file = std::make_shared<const LevelFile>(std::move(*load.level));
        // Starts from the environment as it stands, so it must follow applyTownLook in
        // buildLevelScene and not be overwritten later.
        s.environment() = engine::withTimeOfDay(s.environment(), holder.file->timeOfDay);
        buildSetup(s, *holder.file, root, rig, opt);
        nameLoading(h, n, *holder.file);
    }
    ll.instructionPanel = h.instructionPanel;
    ll.tutorialpanel = h.tutorialpanel;
    ll.loadingPannel = h.loadingPannel;
    ll.controlText = h.controlText;
    // The loader gets each bus's body, the object whose material is the paint, and not its root.
    for (const w::BusParts& b : rig.buses) ll.buses.push_back(b.body);
    std::vector<GameObject*>* doors[] = {&ll.bus1doors, &ll.bus2doors, &ll.bus3doors, &ll.bus4doors};
    game::MaterialList* mats[] = {&ll.bus1Mat, &ll.bus2Mat, &ll.bus3Mat, &ll.bus4Mat};
    std::vector<GameObject*>* tyreLists[] = {&ll.bus1Tyres, &ll.bus2Tyres, &ll.bus3Tyres, &ll.bus4Tyres};
    // Entry i of each array belongs to bus i of the rig. The arrays have four entries, so a larger
    // kBusCount needs new loader fields and entries here first.
    for (int i = 0; i < w::kBusCount; ++i) {
        *doors[i] = rig.buses[i].doors;
        *mats[i] = {rig.buses[i].paints.begin(), rig.buses[i].paints.end()};
        *tyreLists[i] = rig.buses[i].tyres;
    }
    auto tyreMats = w::makeTyreMaterials();
    ll.tyreMat = {tyreMats.begin(), tyreMats.end()};
    onClick(h.tutorialCloseBtn, [&ll] { ll.btntutorail(); });
    onClick(h.instructionCloseBtn, [&ll] { ll.closeInstruction(); });
    // The number is returned even if that level's file failed to load.
    return chosen;
}

// What the headless runner prints as the level plays.
void addEventProbe(Scene& s, const LevelHud& h, int chosen) {
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    probe.watch("level " + std::to_string(chosen) + " started", [] { return game::GameStart::instance != nullptr; });
    // The stop is inferred, not read from a flag: the current bus's body is kinematic while the
    // level is neither won nor failed and the clock has not stopped. A missing level, bus or body
    // counts as false.
    probe.watch("bus held at a station: doors open", [] {
        auto* gs = game::GameStart::instance;
        GameObject* bus = gs ? game::at(gs->buses, gs->busIndex) : nullptr;
        auto* rb = bus ? bus->getComponent<engine::Rigidbody>() : nullptr;
        return rb && rb->isKinematic() && !game::GameStart::winBool && !game::GameStart::failBool &&
               !game::GameStart::timerPaused;
    });
    probe.watch("passenger boarding", [] { return game::movePerson::isMove; });
    probe.watch("passenger alighting", [] { return game::dropMove::isBack; });
    probe.watch("passengers boarding and alighting", [] { return game::pickDrop::isPickDrop; });
    probe.watch("crash", [] { return game::crash::carCrash || game::crash::personCrash; });
    probe.watch("respawn offered", [p = h.RespawnPannel] { return p->isLive(); });
    probe.watch("time up", [] { return game::GameStart::timerPaused; });
    probe.watch("level won: passenger home", [] { return game::GameStart::winBool; });
    probe.watch("fail panel shown", [p = h.failpanel] { return p->isLive(); });
    probe.watch("complete panel shown", [p = h.completePanel] { return p->isLive(); });
    probe.every(10.0, [t = h.timerTxt] {
        auto* bus = game::GameStart::instance
                        ? game::at(game::GameStart::instance->buses, game::GameStart::instance->busIndex)
                        : nullptr;
        // Until GameStart exists there is no bus to ask, so the position is reported as (0, 0).
        glm::vec3 p = bus ? bus->transform.position() : glm::vec3(0);
        char buf[160];
        // Only x and z are printed, the position on the ground plane. snprintf cuts the text at
        // 159 characters, so a long clock text shortens the line and cannot overrun the buffer.
        std::snprintf(buf, sizeof buf, "clock %s, bus at (%.0f, %.0f), stage %d", t->text.c_str(), p.x, p.z,
                      game::activeArrow::cubeIndex);
        return std::string(buf);
    });
}

void buildLevelScene(Scene& s, int firstLevel, const LevelSceneOptions& opt) {
    // First, so it sees the saved keys and the clock exactly as the level starts.
    game::LevelReplay& replay = addLevelReplay(s);
    // The look of the world follows the scene's first level, whereas the town named on the loading
    // panel comes from the level file. The two have to agree.
    Town town = firstLevel == 1 ? Town::Suburb : Town::Harbour;
    w::applyTownLook(s, town);
    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({55, -35, 0});

    addAdvertFacade(s);

    // The rig is a local and ends with this function, so the helpers must copy out the pointers
    // they need. A lambda that outlives this call may capture a component or a GameObject pointer,
    // but not the rig or its HUD by reference.
    SharedRig rig = buildRig(s);
    for (GameObject* b : {rig.hud.completeWatchBtn, rig.hud.failWatchBtn}) onClick(b, [&replay] { replay.watch(); });
    ui::addSaveNotice(s, rig.hud.canvas, 124);  // under the clock
    wirePanels(s, rig.hud);
    buildSound(s, rig.hud);
    buildSignals(s, rig);
    wireWeather(s, rig.hud);
    s.create("CrashEffects").addComponent<CrashEffects>().splash = buildSplash(s).getComponent<Splash>();
    // Needs the finished rig, since it passes the buses' doors, paints and tyres to the loader.
    // Its result labels the first line of the event probe, so the probe comes after it.
    int chosen = wireLoader(s, firstLevel, rig, opt);
    addScreenshotKey(s);
    if (opt.printEvents) addEventProbe(s, rig.hud, chosen);
}

}  // namespace

void registerLevelScenes(engine::Engine& engine, LevelSceneOptions options) {
    // The options and the first level are copied into each builder, because it runs when its scene
    // is loaded, after this loop and its variables are gone.
    for (const game::levels::LevelScene& ls : game::levels::kScenes)
        engine.registerScene(ls.name,
                             [options, first = ls.firstLevel](Scene& s) { buildLevelScene(s, first, options); });
}

}  // namespace content

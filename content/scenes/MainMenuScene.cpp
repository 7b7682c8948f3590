/*
 * Builds the front-end scene: the main menu, the garage and the level selection, each as a group
 * of scene objects with its own controller, with the last two switched off at first. The build
 * functions create pictures, buttons and panels, store pointers to them in the controller's
 * fields, and give the buttons handlers that call back into a controller. The order of calls in
 * build matters: the registry comes before the controllers, the 3D garage before the shop that
 * reads its paints, and the screens before the list of back buttons that looks them up by name.
 * One veil is shared by the three controllers.
 */
#include "content/ui/SaveNotice.h"
#include "content/scenes/MainMenuScene.h"

#include <algorithm>
#include <array>

#include "content/EventProbe.h"
#include "content/scenes/AdvertFacade.h"
#include "game/outreach/GamelinkBTN.h"
#include "content/assets/Meshes.h"
#include "content/scenes/GarageBuses.h"
#include "content/scenes/KeyShortcuts.h"
#include "content/scenes/LevelCards.h"
#include "content/scenes/MenuDressing.h"
#include "content/scenes/MenuHero.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/ShopCaptions.h"
#include "content/ui/CardFit.h"
#include "content/ui/Flash.h"
#include "content/ui/ProgressBar.h"
#include "engine/ui/Translate.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"
#include "game/services/ads/DesktopAds.h"
#include "game/services/Services.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::GameObject;
using engine::Scene;
using namespace ui;
namespace pal = ui::palette;

// Passes the question on to LevelSelection, so the slot-to-level rule stays in one place.
int levelOfSlot(int slot) { return game::LevelSelection::levelOfSlot(slot); }

namespace {

// ---- pictures shared by both loading panels ----

GameObject& personPicture(Scene& s, const char* name, GameObject* parent, glm::vec2 offset, glm::vec4 coat) {
    // A clear holder of 70 by 170 with the parts measured down from its top: the head fills 0 to
    // 46, the coat 50 to 124 and the legs 122 to 170, so coat and legs overlap by 2 and leave no
    // gap. A radius of 23 on a 46 box makes the head round.
    GameObject& g = picture(s, parent, name, {at::center, offset, {70, 170}}, {.color = {0, 0, 0, 0}});
    picture(s, &g, "Head", {at::top, {0, 0}, {46, 46}}, {.color = {0.96f, 0.80f, 0.64f, 1}, .radius = 23});
    picture(s, &g, "Coat", {at::top, {0, 50}, {64, 74}}, {.color = coat, .radius = 14});
    picture(s, &g, "Legs", {at::top, {0, 122}, {40, 48}}, {.color = {0.16f, 0.18f, 0.26f, 1}, .radius = 6});
    return g;
}

GameObject& busPicture(Scene& s, const char* name, GameObject* parent, glm::vec2 offset) {
    GameObject& g =
        picture(s, parent, name, {at::center, offset, {460, 170}}, {.color = {0.96f, 0.76f, 0.10f, 1}, .radius = 26});
    // Windows start at 28, 112, 196, 280 and 364. The door is made after them because it lies over
    // the last one, covering 372 to 428 of its 364 to 432.
    for (int i = 0; i < 5; ++i)
        picture(s, &g, "Window", {at::topLeft, {28.0f + i * 84.0f, 24}, {68, 56}},
                {.color = {0.20f, 0.28f, 0.40f, 1}, .radius = 8});
    picture(s, &g, "Door", {at::topLeft, {372, 24}, {56, 120}}, {.color = {0.85f, 0.62f, 0.06f, 1}, .radius = 6});
    // Centred 140 either side of the middle and let down 28 below the body's lower edge, so the
    // wheels stick out under it.
    for (float x : {-140.0f, 140.0f})
        picture(s, &g, "Wheel", {at::bottom, {x, 28}, {64, 64}}, {.color = {0.08f, 0.08f, 0.09f, 1}, .radius = 32});
    return g;
}

GameObject& roadStrip(Scene& s, GameObject* parent) {
    GameObject& road = picture(s, parent, "Road", {at::bottom, {0, 0}, {0, 170}}, {.color = {0.22f, 0.23f, 0.26f, 1}});
    // Edge to edge on any screen shape, the marks from the middle out.
    auto* r = road.getComponent<engine::RectTransform>();
    // Anchors at 0 and 1 across with a size of 0 make the width follow the parent, while y stays
    // at 1, the lower edge, so the strip keeps its own height of 170.
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    GameObject& kerb = picture(s, &road, "Kerb", {at::top, {0, 0}, {0, 14}}, {.color = {0.78f, 0.78f, 0.74f, 1}});
    auto* k = kerb.getComponent<engine::RectTransform>();
    k->anchorMin = {0, 0};
    k->anchorMax = {1, 0};
    // Twelve marks from -880 to 880 in steps of 160, even about the middle. Each is 90 wide, which
    // leaves gaps of 70.
    for (int i = -6; i < 6; ++i)
        picture(s, &road, "LaneMark", {at::top, {80.0f + i * 160.0f, 100}, {90, 10}},
                {.color = {0.95f, 0.95f, 0.9f, 1}});
    return road;
}

// textOut is set to the number's label, so the calling screen's controller can write the coins.
// The text gives up 100 of the badge's width to the coin: in a 260 badge the coin covers 14 to 66
// and the text 80 to 240.
GameObject& coinBadge(Scene& s, GameObject* parent, Place p, engine::UIText*& textOut) {
    GameObject& badge = picture(s, parent, "CoinBadge", p, {.color = pal::panel, .radius = 38});
    icon(s, &badge, "Coin", icons::coin(), {at::left, {14, 0}, {52, 52}}, pal::gold);
    textOut = &label(s, &badge, "CoinsText", "0", {at::right, {-20, 0}, {p.size.x - 100, p.size.y - 12}},
                     {.fontSize = 38, .bold = true, .align = engine::UIText::Align::Right});
    return badge;
}

// ---- the three groups ----

// The game's name as a sign: a gold-rimmed plate with the bus emblem, the word raised over its
// own amber depth, and a strip of road under it.
void buildLogo(Scene& s, GameObject& parent) {
    GameObject& rim =
        picture(s, &parent, "LogoRim", {at::top, {0, 86}, {676, 132}}, {.color = pal::gold, .radius = 34});
    GameObject& plate = picture(s, &rim, "LogoPlate", {at::center, {0, 0}, {664, 120}},
                                {.color = {0.07f, 0.10f, 0.18f, 1}, .radius = 29});
    GameObject& emblem =
        picture(s, &plate, "LogoEmblem", {at::left, {16, 0}, {92, 92}}, {.color = pal::gold, .radius = 46});
    icon(s, &emblem, "LogoBus", icons::busFront(), {at::center, {0, 2}, {64, 64}}, pal::ink);
    // The depth first and the face last, each the child of the one behind it.
    GameObject* under = &plate;
    const glm::vec4 depth[] = {{0.55f, 0.30f, 0.04f, 1}, {0.80f, 0.48f, 0.06f, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        // The first layer is placed from the plate's centre, moved right to clear the emblem; the
        // others sit 2 up and left of the layer before, so their centres run (52, -4), (50, -6),
        // (48, -8). The local at does not get in the way of at::center, since a name before :: is
        // not looked up among variables.
        glm::vec2 at = i == 0 ? glm::vec2(52, -4) : glm::vec2(-2, -2);
        under = &label(s, under, i == 2 ? "Title" : "TitleDepth", "QUORVANT",
                       {i == 0 ? at::center : at::topLeft, i == 0 ? at : at, {520, 92}},
                       {.color = depth[i], .fontSize = 78, .bold = true})
                     .gameObject();
    }
    GameObject& road = picture(s, &plate, "LogoRoad", {at::bottom, {52, -10}, {500, 10}},
                               {.color = {0.20f, 0.22f, 0.26f, 1}, .radius = 5});
    for (int i = 0; i < 7; ++i)
        picture(s, &road, "LogoRoadMark", {at::left, {18.0f + 70.0f * float(i), 0}, {38, 4}}, {.color = pal::gold});
}

// Behind the buttons the 3D showroom shows; a shade along the bottom keeps the bar readable on
// any paint the bus wears.
void buildMenuBackdrop(Scene& s, GameObject& root) {
    GameObject& bg = layer(s, &root, "Background");
    GameObject& shade =
        picture(s, &bg, "BottomShade", {at::bottom, {0, 0}, {0, 170}}, {.color = {0.02f, 0.03f, 0.06f, 0.55f}});
    auto* r = shade.getComponent<engine::RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    buildLogo(s, bg);
    GameObject& tag = picture(s, &bg, "SubtitlePlate", {at::top, {0, 226}, {560, 44}},
                              {.color = {0.02f, 0.03f, 0.06f, 0.6f}, .radius = 22});
    label(s, &tag, "Subtitle", "Drive the route. Serve every stop.", {at::center, {0, 0}, {540, 40}}, {.fontSize = 26});
}

std::array<GameObject*, 3> buildMenuBar(Scene& s, game::MainMenu& mm, GameObject& content);

// What the menu shows once loaded: coins, play, the promotion and the bar of buttons. Returns
// the rate-us button's parts, which the rate-us dialog hides once the player has rated.
std::array<GameObject*, 3> buildMenuContent(Scene& s, game::MainMenu& mm, GameObject& root) {
    GameObject& content = layer(s, &root, "MainContent");
    content.setActive(false);  // after the loading phase
    // The hero stand and the event probe also use this pointer in build, to tell when the menu is
    // up.
    mm.mainmenu = &content;
    coinBadge(s, &content, {at::topRight, {-28, 24}, {260, 80}}, mm.coinsTxt);
    engine::ui::mainAction(button(s, &content, "PlayButton", "PLAY", {at::right, {-56, 40}, {360, 130}},
                                  menuButton({.color = pal::go, .fontSize = 60}), [&mm] { mm.play(); }));

    // The rotating cross-promotion banner: one of four games at a time, each popping in.
    GameObject& promoHolder = layer(s, &content, "PromoBanner");
    auto& promo = promoHolder.addComponent<game::GamelinkBTN>();
    const char* games[] = {"Ferry Rush", "Night Tram", "Mail Van", "Cab City"};
    void (game::GamelinkBTN::*links[])() = {&game::GamelinkBTN::promoOne, &game::GamelinkBTN::promoTwo,
                                            &game::GamelinkBTN::promoThree, &game::GamelinkBTN::promoFour};
    // games, links and slots are matched by index, so a game's caption, its handler and its field
    // must keep the same place in the three lists. The buttons share one position, so they would
    // cover each other if shown together.
    GameObject** slots[] = {&promo.btn1, &promo.btn2, &promo.btn3, &promo.btn4};
    for (int i = 0; i < 4; ++i) {
        auto link = links[i];
        GameObject& b = engine::ui::outsideLink(
            button(s, &promoHolder, "PromoButton", games[i], {at::left, {24, 70}, {250, 84}},
                   menuButton({.color = pal::plain, .fontSize = 24}), [&promo, link] { (promo.*link)(); }));
        auto& pop = b.addComponent<engine::TweenPlayer>();
        pop.duration = 0.35;
        pop.loop = false;
        pop.easing = engine::TweenPlayer::Ease::BackOut;
        // Grows from 0.6 of full size at e = 0 to full size at e = 1. BackOut runs past 1 before
        // it settles, so the button swells a little beyond full size on the way.
        pop.apply = [](GameObject& g, float e) { g.transform.localScale = glm::vec3(0.6f + 0.4f * e); };
        *slots[i] = &b;
    }

    return buildMenuBar(s, mm, content);
}

std::array<GameObject*, 3> buildMenuBar(Scene& s, game::MainMenu& mm, GameObject& content) {
    struct Item {
        const char* name;
        const char* caption;
        void (game::MainMenu::*handler)();
    };
    const Item bar[] = {{"SettingsButton", "Settings", &game::MainMenu::openSetting},
                        {"RateUsButton", "Rate us", &game::MainMenu::rateUs},
                        {"MoreGamesButton", "More games", &game::MainMenu::moreGames},
                        {"PrivacyButton", "Privacy", &game::MainMenu::privacyPolicy},
                        {"QuitButton", "Quit", &game::MainMenu::quitOpen}};
    GameObject *rateBtn = nullptr, *rateIcon = nullptr, *rateLabel = nullptr;
    // Where the game cannot close itself (a page) there is nothing to quit.
    const int count = s.engine().platform().canQuit ? 5 : 4;
    // Quit is last in bar, so a count of 4 leaves out that button and no other.
    for (int i = 0; i < count; ++i) {
        auto h = bar[i].handler;
        // Centres the row whatever the count: five buttons stand at -460, -230, 0, 230 and 460,
        // four at -345, -115, 115 and 345. Steps of 230 leave 20 between faces 210 wide.
        float x = (float(i) - float(count - 1) * 0.5f) * 230.0f;
        GameObject& b = button(s, &content, bar[i].name, bar[i].caption, {at::bottom, {x, -40}, {210, 88}},
                               menuButton({.color = pal::plain, .fontSize = 24}), [&mm, h] { (mm.*h)(); });
        if (h == &game::MainMenu::moreGames || h == &game::MainMenu::privacyPolicy) engine::ui::outsideLink(b);
        // Index 1 is the rate-us row of bar; reordering the table means changing this test too.
        if (i == 1) {
            rateBtn = &b;
            rateLabel = b.children()[0];
            auto* captionBox = rateLabel->getComponent<engine::RectTransform>();
            // Moving the centre by 18 and narrowing by 36 holds the right edge still and draws the
            // left edge in by 36.
            captionBox->offset.x = 18;
            captionBox->size.x -= 36;  // the star takes the left of the face
            rateIcon = &picture(s, &b, "RateUsStar", {at::left, {12, 0}, {34, 34}},
                                {.color = pal::gold, .texture = icons::star()});
        }
    }

    // These become entries 4 to 6 of rateusObjs in buildRateUsDialog, so the order button, star,
    // caption matters.
    return {rateBtn, rateIcon, rateLabel};
}

// The loading panel, over the whole menu while the scene opens.
void buildMenuLoading(Scene& s, game::MainMenu& mm, GameObject& root) {
    GameObject& loading = fill(s, &root, "LoadingPanel", {.color = pal::night, .bleed = true});
    roadStrip(s, &loading);
    mm.loadingPanel = &loading;
    // The waiting passenger on the left and the dropped one on the right wear the same coat, so
    // they read as one person before and after the ride. The right one starts hidden, and MainMenu
    // holds pointers to both and to the bus.
    mm.passenger = &personPicture(s, "Passenger", &loading, {-470, 40}, {0.85f, 0.30f, 0.25f, 1});
    mm.bus = &busPicture(s, "BusPicture", &loading, {0, 60});
    mm.passengerDrop = &personPicture(s, "PassengerDrop", &loading, {470, 40}, {0.85f, 0.30f, 0.25f, 1});
    mm.passengerDrop->setActive(false);
    label(s, &loading, "LoadingText", "Loading...", {at::top, {0, 90}, {600, 70}},
          {.color = pal::gold, .fontSize = 52, .bold = true});
    ui::progressBar(s, &loading, "LoadingBar", {at::top, {0, 172}, {520, 22}}, game::MainMenu::kLoadingSeconds,
                    pal::gold);
    // Above the pictures: under them it would run into the bus's wheels and the road.
    label(s, &loading, "Tip", "Tip: touch both station markers, then wait for the doors.",
          {at::top, {0, 214}, {1100, 44}}, {.fontSize = 28});
}

void buildQuitPanel(Scene& s, game::MainMenu& mm, GameObject& overlays) {
    // dialog hands back the card through this pointer; the texts and buttons go on the card, while
    // the outer object is what gets shown and hidden.
    GameObject* card = nullptr;
    GameObject& quit = dialog(s, &overlays, "QuitPanel", {640, 330}, menuDialog(), card);
    mm.quitPanel = &quit;
    label(s, card, "QuitText", "Leave Quorvant?", {at::top, {0, 50}, {560, 60}}, {.fontSize = 44, .bold = true});
    button(s, card, "QuitYes", "Yes", {at::top, {-130, 180}, {220, 92}},
           menuButton({.color = pal::warn, .fontSize = 36}), [&mm] { mm.quitYes(); });
    engine::ui::mainAction(button(s, card, "QuitNo", "No", {at::top, {130, 180}, {220, 92}},
                                  menuButton({.color = pal::go, .fontSize = 36}), [&mm] { mm.quitNo(); }));
    quit.setActive(false);
}

void buildRateUsDialog(Scene& s, game::MainMenu& mm, GameObject& overlays,
                       const std::array<GameObject*, 3>& rateButton) {
    GameObject* card = nullptr;
    GameObject& rate = dialog(s, &overlays, "RateUsDialog", {760, 480}, menuDialog(), card);
    label(s, card, "RateTitle", "Enjoying Quorvant?", {at::top, {0, 34}, {640, 56}}, {.fontSize = 42, .bold = true});
    label(s, card, "RateHint", "Tap a star to rate the game", {at::top, {0, 96}, {640, 40}}, {.fontSize = 28});
    // The buttons of this dialog call AllBtnPress with a string, and these ids say which star was
    // tapped. They must match the strings MainMenu tests for.
    const char* starNames[] = {"onestar", "twostar", "threestar", "fourstar", "fivestar"};
    std::vector<GameObject*> filled;
    for (int i = 0; i < 5; ++i) {
        std::string id = starNames[i];
        GameObject& b = button(s, card, "StarButton", "", {at::top, {-240.0f + i * 120.0f, 156}, {100, 100}},
                               menuButton({.color = {0.20f, 0.27f, 0.42f, 1}}), [&mm, id] { mm.AllBtnPress(id); });
        picture(s, &b, "EmptyStar", {at::center, {0, 0}, {80, 80}},
                {.color = {0.45f, 0.50f, 0.62f, 1}, .texture = icons::star()});
        // Laid over the empty star at the same size and hidden, so switching it on fills the star.
        // The list runs left to right: entry 0 belongs to onestar, entry 4 to fivestar.
        GameObject& f = picture(s, &b, "FilledStar", {at::center, {0, 0}, {80, 80}},
                                {.color = pal::gold, .texture = icons::star()});
        f.setActive(false);
        filled.push_back(&f);
    }
    // Builds one answer block, hidden, at the same place for both outcomes, so only one of the two
    // should be up at a time. The id is copied into a std::string, and the handler keeps its own
    // copy.
    auto followUp = [&](const char* name, const char* text, const char* caption, const char* id, glm::vec4 face) {
        GameObject& g = picture(s, card, name, {at::top, {0, 280}, {700, 170}}, {.color = {0, 0, 0, 0}});
        label(s, &g, "FollowUpText", text, {at::top, {0, 0}, {680, 40}}, {.fontSize = 28});
        std::string btnId = id;
        GameObject& b = button(s, &g, "FollowUpButton", caption, {at::top, {0, 56}, {400, 88}},
                               menuButton({.color = face, .fontSize = 32}), [&mm, btnId] { mm.AllBtnPress(btnId); });
        if (btnId == "ratelink") engine::ui::outsideLink(b);
        g.setActive(false);
        return &g;
    };
    GameObject* high =
        followUp("HighRating", "Thank you! A store review helps a lot.", "Rate on the store", "ratelink", pal::go);
    GameObject* low = followUp("LowRating", "Thanks! We will keep improving.", "No thanks", "nothanks", pal::plain);
    GameObject& late = button(s, card, "CloseRateUs", "X", {at::topRight, {-18, 18}, {76, 76}},
                              menuButton({.color = pal::warn, .fontSize = 40}), [&mm] { mm.AllBtnPress("close"); });
    late.setActive(false);
    rate.setActive(false);
    // Until a star is tapped the card holds no more than the question and the stars.
    auto& fit = card->addComponent<ui::CardFit>();
    // The stars end at 156 + 100 = 256, inside the short card's 300. The answer blocks run from
    // 280 to 450, so they need the full 480.
    fit.grows = {low, high};
    fit.shortHeight = 300;
    fit.tallHeight = 480;
    // The controller gets these without names, by position: 0 the dialog, 1 and 2 the low and high
    // answers, 3 the close button, 4 to 6 the parts of the menu's rate-us button. Low comes before
    // high.
    mm.rateusObjs = {&rate, low, high, &late, rateButton[0], rateButton[1], rateButton[2]};
    mm.filledStars = filled;
}

// The parts of the rate-us button have to exist before the dialog that takes them, so the content
// is built first. Backdrop, content and loading panel are siblings under one root and go in from
// back to front; the dialogs hang on the separate overlays canvas, which has a higher order.
void buildMainMenu(Scene& s, game::MainMenu& mm, GameObject& root, GameObject& overlays, GameObject* veil) {
    buildMenuBackdrop(s, root);
    std::array<GameObject*, 3> rateButton = buildMenuContent(s, mm, root);
    buildMenuLoading(s, mm, root);
    // Overlays of the main menu: settings, quit, rate-us, the offline notice.
    buildSettingsPanel(s, mm, overlays);
    buildQuitPanel(s, mm, overlays);
    buildRateUsDialog(s, mm, overlays, rateButton);
    GameObject& offline =
        picture(s, &overlays, "OfflineNotice", {at::top, {0, 130}, {640, 90}}, {.color = pal::warn, .radius = 18});
    label(s, &offline, "OfflineText", "No connection: try again online", {at::center, {0, 0}, {620, 70}},
          {.fontSize = 32});
    offline.setActive(false);
    mm.enoughCoinpannel = &offline;
    mm.DummyPlaybtn = veil;
}

void buildGarage3d(Scene& s, GameObject& root, game::carSelection& cs) {
    // The camera, the table and, through the table, the buses hang under root, so switching that
    // object off takes the 3D garage with it.
    GameObject& cam = s.create("GarageCamera", &root);
    cam.addComponent<engine::Camera>().depth = 10;
    cam.transform.localPosition = {8.0f, 5.9f, -16.4f};
    cam.transform.lookAt({0, 1.7f, 0});
    cs.cam = &cam;

    GameObject& table = s.create("Turntable", &root);
    table.addComponent<menu::Turntable>();
    auto& tr = table.addComponent<engine::MeshRenderer>();
    tr.mesh = cylinder(7.0f, 0.3f, 48);
    tr.material = material({0.26f, 0.27f, 0.30f, 1});
    tr.material->roughness = 0.35f;  // brushed metal
    tr.material->specular = 0.7f;
    // The disc is 0.3 high, so a centre at 0.15 rests it on the floor with its top at 0.3.
    table.transform.localPosition = {0, 0.15f, 0};
    GameObject& rim = s.create("TurntableRim", &table);
    auto& rr = rim.addComponent<engine::MeshRenderer>();
    // Straddles the disc's edge at 7.0 and stands 0.02 taller, so its surface does not coincide
    // with the disc's.
    rr.mesh = ring(6.7f, 7.1f, 0.32f, 48);
    rr.material = material({0.95f, 0.75f, 0.12f, 1});

    // Set before the loop, which gives the tyre sets to each bus, and before buildShop, which
    // takes its swatches from them.
    cs.tyresMat = displayTyreSets();
    // These lists let the loop fill the numbered fields by bus index. They hold four entries each,
    // so kDisplayBusCount must not go above four.
    std::array<std::vector<GameObject*>*, 4> doors = {&cs.bus1doors, &cs.bus2doors, &cs.bus3doors, &cs.bus4doors};
    std::array<std::vector<GameObject*>*, 4> tyres = {&cs.bus1Tyres, &cs.bus2Tyres, &cs.bus3Tyres, &cs.bus4Tyres};
    std::array<game::MaterialList*, 4> mats = {&cs.bus1Mat, &cs.bus2Mat, &cs.bus3Mat, &cs.bus4Mat};
    for (int b = 0; b < kDisplayBusCount; ++b) {
        DisplayBus bus = buildDisplayBus(s, b, &table, cs.tyresMat);
        // Relative to the table, whose own centre is at 0.15, this puts the bus at 0.3, the top of
        // the disc. As children of the table the buses follow its transform. They share this spot,
        // so one should be up at a time.
        bus.root->transform.localPosition = {0, 0.15f, 0};
        cs.buses.push_back(bus.root);
        cs.busesText.push_back(bus.body);
        *doors[b] = bus.doors;
        *tyres[b] = bus.tyres;
        *mats[b] = bus.paints;
    }
}

// The top bar, the bus arrows and the buttons under the bus.
void buildGarageBar(Scene& s, game::carSelection& cs, GameObject& root) {
    GameObject& bar = picture(s, &root, "TopBar", {at::top, {0, 0}, {0, 112}}, {.color = {0.08f, 0.12f, 0.22f, 0.85f}});
    // Edge to edge on any screen shape.
    auto* barRect = bar.getComponent<engine::RectTransform>();
    barRect->anchorMin = {0, 0};
    barRect->anchorMax = {1, 0};
    cs.backBtn = &button(s, &root, "GarageBack", "Back", {at::topLeft, {24, 16}, {170, 80}},
                         menuButton({.color = pal::plain, .fontSize = 34}), [&cs] { cs.back(); });
    // The small banner takes the top centre: the title sits beside it, the bus's name below it.
    label(s, &root, "GarageTitle", "Garage", {at::topLeft, {214, 22}, {180, 68}}, {.fontSize = 42, .bold = true});
    auto& name = label(s, &root, "BusName", "", {at::top, {0, 80}, {460, 38}}, {.color = pal::gold, .fontSize = 30});
    // Reads the static busIndex when asked, so the name follows the arrows without the controller
    // touching this label.
    name.gameObject().addComponent<menu::LiveLabel>().text = [] {
        return displayBusName(game::carSelection::busIndex);
    };
    coinBadge(s, &root, {at::topRight, {-24, 16}, {260, 80}}, cs.coinsTxt);

    cs.previousBtn = &iconButton(s, &root, "PreviousBus", icons::arrowLeft(), {at::left, {28, 0}, {100, 160}},
                                 menuButton({.color = pal::plain}), [&cs] { cs.previous(); });
    cs.nextBtn = &iconButton(s, &root, "NextBus", icons::arrowRight(), {at::right, {-28, 0}, {100, 160}},
                             menuButton({.color = pal::plain}), [&cs] { cs.next(); });
    cs.busSettingBtn = &button(s, &root, "PaintAndTyres", "Paint & tyres", {at::bottom, {-180, -30}, {340, 100}},
                               menuButton({.color = pal::plain, .fontSize = 30}), [&cs] { cs.busSetting(); });
    // Select for an owned bus, Buy for one that is not: one of the two is up.
    cs.selectBtn =
        &engine::ui::mainAction(button(s, &root, "SelectBus", "Select", {at::bottom, {180, -30}, {340, 100}},
                                       menuButton({.color = pal::go, .fontSize = 40}), [&cs] { cs.select(); }));
    // Buy spans -160 to 160, over the inner ends of both Paint & tyres (-350 to -10) and Select
    // (10 to 350), so it belongs on screen without either. Done, further down, takes the same
    // place.
    cs.purchaseBtn =
        &engine::ui::mainAction(button(s, &root, "BuyBus", "Buy", {at::bottom, {0, -30}, {320, 100}},
                                       menuButton({.color = pal::buy, .fontSize = 40}), [&cs] { cs.purchaseBus(); }));
    GameObject& tag =
        picture(s, &root, "PriceTag", {at::bottom, {0, -146}, {250, 72}}, {.color = pal::panel, .radius = 36});
    icon(s, &tag, "Coin", icons::coin(), {at::left, {14, 0}, {48, 48}}, pal::gold);
    cs.purchaseTxt = &label(s, &tag, "PriceText", "", {at::right, {-22, 0}, {160, 60}},
                            {.fontSize = 38, .bold = true, .align = engine::UIText::Align::Right});
    cs.purchaseTxtBtn = &tag;
    cs.OkBtn = &button(s, &root, "ShopDone", "Done", {at::bottom, {0, -30}, {320, 100}},
                       menuButton({.color = pal::go, .fontSize = 40}), [&cs] { cs.closeBusSetting(); });
    cs.OkBtn->setActive(false);
}

// The shop: paint on the left, tyres on the right, the bus between them.
void buildShop(Scene& s, game::carSelection& cs, GameObject& root) {
    using H = void (game::carSelection::*)();
    // Rows are buses and columns paints, as in schemes and paintLocks. The handlers take no
    // argument, so each paint of each bus has its own method; the tyre handlers are shared by the
    // four buses, so the controller must know which bus is up.
    const H paintHandlers[4][3] = {
        {&game::carSelection::bus1Text1, &game::carSelection::bus1Text2, &game::carSelection::bus1Text3},
        {&game::carSelection::bus2Text1, &game::carSelection::bus2Text2, &game::carSelection::bus2Text3},
        {&game::carSelection::bus3Text1, &game::carSelection::bus3Text2, &game::carSelection::bus3Text3},
        {&game::carSelection::bus4Text1, &game::carSelection::bus4Text2, &game::carSelection::bus4Text3}};
    const H tyreHandlers[3] = {&game::carSelection::selectTyre1, &game::carSelection::selectTyre2,
                               &game::carSelection::selectTyre3};
    const char* paintPrices[] = {"Free", "50 coins", "100 coins"};
    const char* tyreNames[] = {"Standard", "Sport", "Winter"};
    const char* tyrePrices[] = {"Free", "100 coins", "500 coins"};
    std::array<std::vector<GameObject*>*, 4> paintLocks = {&cs.Bus1TLock, &cs.bus2TLock, &cs.bus3TLock, &cs.bus4TLock};
    std::array<std::vector<GameObject*>*, 4> tyreLocks = {&cs.tyresLock1, &cs.tyresLock2, &cs.tyresLock3,
                                                          &cs.tyresLock4};

    GameObject& paint =
        rect(s, &root, "PaintSection", {at::left, {24, 20}, {380, 480}}, {.color = pal::panel, .radius = 20});
    label(s, &paint, "PaintTitle", "Paint", {at::top, {0, 14}, {340, 48}}, {.fontSize = 38, .bold = true});
    GameObject& tyresPanel =
        rect(s, &root, "TyreSection", {at::right, {-24, 20}, {380, 480}}, {.color = pal::panel, .radius = 20});
    label(s, &tyresPanel, "TyreTitle", "Tyres", {at::top, {0, 14}, {340, 48}}, {.fontSize = 38, .bold = true});
    const game::MaterialList* schemes[] = {&cs.bus1Mat, &cs.bus2Mat, &cs.bus3Mat, &cs.bus4Mat};
    auto& captions = paint.addComponent<ShopCaptions>();
    // Each bus gets its own layer of paint buttons and of tyre buttons, in the same place in the
    // panels. They go to busTextBtns and busesTyres in bus order, so entry b belongs to bus b, and
    // one pair at a time should show.
    for (int b = 0; b < 4; ++b) {
        GameObject& pg = layer(s, &paint, "PaintButtons");
        GameObject& tg = layer(s, &tyresPanel, "TyreButtons");
        for (int k = 0; k < 3; ++k) {
            H ph = paintHandlers[b][k];
            // Tops at 80, 210 and 340; the last button ends at 452, within the panel's 480. The
            // face takes the paint's own colour, so buildGarage3d must have stored the paints
            // first.
            GameObject& pb =
                button(s, &pg, "PaintButton", paintPrices[k], {at::top, {0, 80.0f + k * 130.0f}, {330, 112}},
                       menuButton({.color = (*schemes[b])[k]->color, .fontSize = 32}), [&cs, ph] { (cs.*ph)(); });
            cs.paintPriceTxts[b][k] = pb.getComponentInChildren<engine::UIText>();
            H th = tyreHandlers[k];
            GameObject& tb = button(s, &tg, "TyreButton", "", {at::top, {0, 80.0f + k * 130.0f}, {330, 112}},
                                    menuButton({.color = pal::plain}), [&cs, th] { (cs.*th)(); });
            picture(s, &tb, "TyreSwatch", {at::left, {14, 0}, {76, 76}},
                    {.color = cs.tyresMat[k]->color, .radius = 38, .texture = cs.tyresMat[k]->mainTexture});
            label(s, &tb, "TyreName", tyreNames[k], {at::left, {102, -18}, {170, 40}},
                  {.fontSize = 28, .bold = true, .align = engine::UIText::Align::Left});
            cs.tyrePriceTxts[b][k] = &label(s, &tb, "TyrePrice", tyrePrices[k], {at::left, {102, 20}, {170, 34}},
                                            {.color = pal::gold, .fontSize = 24, .align = engine::UIText::Align::Left});
            // The first paint and the first tyre are free and get no padlock, so each lock list
            // has two entries: entry 0 is for k = 1 and entry 1 for k = 2.
            if (k > 0) {
                // The price keeps clear of the padlock, in every language.
                auto* cap = pb.children()[0]->getComponent<engine::RectTransform>();
                // Narrowing by 60 and moving left by 30 keeps the left edge in place and frees 60
                // on the right, where the padlock takes 12 to 60 from the edge.
                cap->size.x -= 60;
                cap->offset.x -= 30;
                // Drawn on the button but never in the way: a tap on a locked item buys it.
                glm::vec4 face = (*schemes[b])[k]->color;
                glm::vec4 lockInk = inkOn(face);
                paintLocks[b]->push_back(&picture(s, &pb, "PaintLock", {at::right, {-12, 0}, {48, 48}},
                                                  {.color = lockInk, .texture = icons::lock()}));
                tyreLocks[b]->push_back(&picture(s, &tb, "TyreLock", {at::right, {-12, 0}, {48, 48}},
                                                 {.color = pal::paper, .texture = icons::lock()}));
            }
            auto bi = static_cast<std::size_t>(b), ki = static_cast<std::size_t>(k);
            // back() is the padlock pushed a few lines up for this same item. The test on k also
            // keeps back() from being called on a list that is still empty, as it is for the first
            // item.
            captions.paints[bi][ki] = {cs.paintPriceTxts[b][k], k > 0 ? paintLocks[b]->back() : nullptr,
                                       paintPrices[k]};
            captions.tyres[bi][ki] = {cs.tyrePriceTxts[b][k], k > 0 ? tyreLocks[b]->back() : nullptr, tyrePrices[k]};
        }
        cs.busTextBtns.push_back(&pg);
        cs.busesTyres.push_back(&tg);
    }
    paint.setActive(false);
    tyresPanel.setActive(false);
    cs.textureImg = &paint;
    cs.tyresImg = &tyresPanel;
}

void buildGarageUi(Scene& s, game::carSelection& cs, GameObject& root, GameObject* veil) {
    buildGarageBar(s, cs, root);
    buildShop(s, cs, root);
    GameObject& notice =
        picture(s, &root, "NotEnoughCoins", {at::top, {0, 130}, {460, 90}}, {.color = pal::warn, .radius = 18});
    label(s, &notice, "NotEnoughCoinsText", "Not enough coins", {at::center, {0, 0}, {440, 70}},
          {.fontSize = 36, .bold = true});
    notice.setActive(false);
    cs.enoughCoinpannel = &notice;
    cs.DummyPlaybtn = veil;
}

void buildLevelSelection(Scene& s, game::LevelSelection& ls, GameObject& root, GameObject* veil) {
    fill(s, &root, "Background", {.color = pal::night, .bleed = true});
    button(s, &root, "LevelsBack", "Back", {at::topLeft, {24, 16}, {170, 80}},
           menuButton({.color = pal::plain, .fontSize = 34}), [&ls] { ls.back(); });
    // The small banner takes the top centre: the title sits below it, the weather to its right.
    label(s, &root, "LevelsTitle", "Choose a level", {at::top, {0, 80}, {460, 46}}, {.fontSize = 36, .bold = true});
    ls.clearBtn = &button(s, &root, "WeatherClear", "Clear", {at::topRight, {-274, 16}, {115, 80}},
                          menuButton({.color = pal::plain, .fontSize = 24}), [&ls] { ls.weatherClear(); });
    ls.rainBtn = &button(s, &root, "WeatherRain", "Rain", {at::topRight, {-149, 16}, {115, 80}},
                         menuButton({.color = pal::plain, .fontSize = 24}), [&ls] { ls.weatherRain(); });
    ls.snowBtn = &button(s, &root, "WeatherSnow", "Snow", {at::topRight, {-24, 16}, {115, 80}},
                         menuButton({.color = pal::plain, .fontSize = 24}), [&ls] { ls.weatherSnow(); });
    // The captions are dark on the chosen (gold) face and light otherwise; keep them readable either way.
    for (GameObject* b : {ls.clearBtn, ls.rainBtn, ls.snowBtn})
        b->children()[0]->getComponent<engine::UIText>()->color = pal::ink;

    // The cards come before the instruction and loading panels, which have to draw over them.
    buildLevelCards(s, ls, root);
    GameObject* card = nullptr;
    GameObject& instruction = dialog(s, &root, "InstructionPanel", {720, 320}, menuDialog(), card);
    label(s, card, "InstructionText", "Snowy roads: fit winter tyres first.", {at::top, {0, 50}, {660, 100}},
          {.fontSize = 34});
    engine::ui::mainAction(button(s, card, "InstructionOk", "OK", {at::top, {0, 190}, {240, 92}},
                                  menuButton({.color = pal::go, .fontSize = 38}), [&ls] { ls.closeInstruction(); }));
    instruction.setActive(false);
    ls.instructionPanel = &instruction;

    GameObject& loading = fill(s, &root, "LevelLoadingPanel", {.color = pal::night, .bleed = true});
    roadStrip(s, &loading);
    ls.passenger = &personPicture(s, "Passenger", &loading, {-470, 40}, {0.25f, 0.55f, 0.85f, 1});
    ls.busImg = &busPicture(s, "BusPicture", &loading, {0, 60});
    auto& tw = ls.busImg->addComponent<engine::TweenPlayer>();
    tw.duration = 0.5;
    // Lifts the bus by 8, from 60 to 52. The 60 repeats the offset given to busPicture above, so
    // the two must change together.
    tw.apply = [](GameObject& g, float e) { g.getComponent<engine::RectTransform>()->offset.y = 60.0f - 8.0f * e; };
    ls.passengerDrop = &personPicture(s, "PassengerDrop", &loading, {470, 40}, {0.25f, 0.55f, 0.85f, 1});
    ls.passengerDrop->setActive(false);
    label(s, &loading, "LoadingText", "Loading...", {at::top, {0, 84}, {600, 64}},
          {.color = pal::gold, .fontSize = 48, .bold = true});
    // The level to come, where it is, and a word of advice for it.
    auto live = [&](const char* name, Place p, Style st, std::function<std::string()> text) {
        // The label starts empty and gets its words from the function, because the level is not
        // chosen yet when the scene is built.
        label(s, &loading, name, "", p, st).gameObject().addComponent<menu::LiveLabel>().text = std::move(text);
    };
    // The name is translated on its own before it goes into the translated pattern, where {1}
    // takes the number and {2} the name.
    live("LoadingLevelName", {at::top, {0, 150}, {900, 56}}, {.fontSize = 44, .bold = true}, [] {
        return engine::trf("Level {1}: {2}", {std::to_string(game::LevelSelection::level),
                                              engine::tr(cardTitle(game::LevelSelection::level).name.c_str())});
    });
    live("LoadingLevelTown", {at::top, {0, 208}, {600, 40}}, {.color = {0.72f, 0.80f, 0.92f, 1}, .fontSize = 30},
         [] { return cardTitle(game::LevelSelection::level).town; });
    live("LoadingTip", {at::top, {0, 254}, {1100, 40}}, {.fontSize = 26}, [] {
        static constexpr const char* kTips[] = {"Tip: touch both station markers, then wait for the doors.",
                                                "Avoid traffic, people and water. Beat the clock!",
                                                "Roads are slippery: brake early."};
        // Picks the tip by level in turn: level 1 gives the second, 2 the third, 3 the first. A
        // level below 0 counts as 0.
        return std::string(kTips[static_cast<std::size_t>(std::max(game::LevelSelection::level, 0)) % 3]);
    });
    loading.setActive(false);
    ls.loadingPanel = &loading;
    ls.DummyPlaybtn = veil;
}

void build(Scene& s, bool printEvents) {
    s.environment().skyColor = {0.55f, 0.72f, 0.92f};
    s.environment().fogStart = 40.0f;
    s.environment().fogEnd = 120.0f;

    // The registry publishes before the main menu wakes: it is the first component of the scene.
    auto& registry = s.create("PanelRegistry").addComponent<game::ScriptManager>();
    addAdvertFacade(s);
    auto& mm = s.create("MainMenuController").addComponent<game::MainMenu>();

    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});
    GameObject& menuCam = s.create("MenuCamera");
    menuCam.addComponent<engine::Camera>();

    // Created before the menus because the veil on it is passed to the three controllers; its
    // order of 10 still puts it over their canvases, which use 0.
    GameObject& overlays = canvas(s, "Overlays", 10);
    GameObject& veil = fill(s, &overlays, "DummyPlaybtn", {.color = {0, 0, 0, 0}, .blocks = false});
    veil.addComponent<menu::TransitionVeil>();
    veil.setActive(false);
    ui::addSaveNotice(s, &overlays, 282);  // under the title and subtitle
    ui::addSceneFade(s);

    // One room for the menu's bus and the garage's turntable; behind the level selection's
    // backdrop it is not drawn.
    buildShowroom(s, s.create("Showroom"));
    GameObject& hero = s.create("MenuHero");
    HeroStand& stand = buildMenuHero(s, hero);

    GameObject& mainUi = canvas(s, "MainMenuUI", 0);
    buildMainMenu(s, mm, mainUi, overlays, &veil);
    stand.awaitShown = mm.mainmenu;

    GameObject& garage3d = s.create("Garage3D");
    GameObject& garageUi = canvas(s, "GarageUI", 0);
    auto& cs = garageUi.addComponent<game::carSelection>();
    buildGarage3d(s, garage3d, cs);
    buildGarageUi(s, cs, garageUi, &veil);
    // Switched off only once built; carSelection sits on garageUi and so stays off with it until
    // the garage opens.
    garage3d.setActive(false);
    garageUi.setActive(false);

    GameObject& levelUi = canvas(s, "LevelSelectionUI", 0);
    auto& ls = levelUi.addComponent<game::LevelSelection>();
    buildLevelSelection(s, ls, levelUi, &veil);
    levelUi.setActive(false);

    // Overlays draw above the groups: created after them, and on a higher canvas order.
    registry.Mainmenu = {&hero, &mainUi};
    // A screen is a list of objects that belong together: the garage has its 3D part and its
    // interface, the level selection just its canvas.
    registry.CarSelection = {&garage3d, &garageUi};
    registry.LevelSelection = {&levelUi};

    // The back key closes the panel on top, else goes back a screen; the main menu keeps its own.
    std::vector<GameObject*> backs;
    // Panels are listed before the screens they open over, since the one on top is to win. The
    // names must match those given to the buttons, and the search has to come after the screens
    // are built.
    for (const char* name :
         {"CloseSettings", "QuitNo", "CloseRateUs", "InstructionOk", "ShopDone", "GarageBack", "LevelsBack"})
        backs.push_back(s.findByName(name));
    // After the main menu, which leaves a back press to the screen that was up when it began.
    s.create("BackKeys").addComponent<KeyShortcuts>().bindings = {
        {engine::Key::Escape, backs, false, {game::DesktopAds::kCloseButton, game::DesktopAds::kSkipButton}}};

    if (printEvents) {
        auto& probe = s.create("EventProbe").addComponent<EventProbe>();
        // The tests below run after build has returned. They hold a copied pointer or references
        // to scene objects, not to locals of this function.
        auto* content = mm.mainmenu;
        probe.watch("main menu shown", [content] { return content->isLive(); });
        probe.watch("garage opened", [&garageUi] { return garageUi.isLive(); });
        probe.watch("level selection opened", [&levelUi] { return levelUi.isLive(); });
        probe.watch("loading a level", [&ls] { return ls.loadingBool; });
    }
}

}  // namespace

void registerMainMenuScene(engine::Engine& engine, bool printEvents) {
    // Runs when the engine opens the scene, after this function has returned, so the flag is
    // captured by value.
    engine.registerScene(kMainMenuScene, [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

#include "content/scenes/MainMenuScene.h"

#include <array>

#include "content/EventProbe.h"
#include "content/scenes/AdvertFacade.h"
#include "game/outreach/GamelinkBTN.h"
#include "game/outreach/GamelinkBTNSettings.h"
#include "content/assets/Meshes.h"
#include "content/scenes/GarageBuses.h"
#include "content/scenes/MenuWidgets.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"

namespace content {

using engine::GameObject;
using engine::Scene;
using menu::Place;
namespace pal = menu::palette;

int levelOfSlot(int slot) { return slot % 2 == 1 ? (slot + 1) / 2 : 10 + slot / 2; }

namespace {

constexpr glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottom{0.5f, 1};

// ---- pictures shared by both loading panels ----

GameObject& personPicture(Scene& s, const char* name, GameObject* parent, glm::vec2 offset, glm::vec4 coat) {
    GameObject& g = menu::picture(s, name, parent, {kCentre, offset, {70, 170}}, {0, 0, 0, 0});
    menu::picture(s, "Head", &g, {kTop, {0, 0}, {46, 46}}, {0.96f, 0.80f, 0.64f, 1}, nullptr, 23);
    menu::picture(s, "Coat", &g, {kTop, {0, 50}, {64, 74}}, coat, nullptr, 14);
    menu::picture(s, "Legs", &g, {kTop, {0, 122}, {40, 48}}, {0.16f, 0.18f, 0.26f, 1}, nullptr, 6);
    return g;
}

GameObject& busPicture(Scene& s, const char* name, GameObject* parent, glm::vec2 offset) {
    GameObject& g = menu::picture(s, name, parent, {kCentre, offset, {460, 170}}, {0.96f, 0.76f, 0.10f, 1}, nullptr, 26);
    for (int i = 0; i < 5; ++i)
        menu::picture(s, "Window", &g, {kTopLeft, {28.0f + i * 84.0f, 24}, {68, 56}}, {0.20f, 0.28f, 0.40f, 1}, nullptr, 8);
    menu::picture(s, "Door", &g, {kTopLeft, {372, 24}, {56, 120}}, {0.85f, 0.62f, 0.06f, 1}, nullptr, 6);
    for (float x : {-140.0f, 140.0f})
        menu::picture(s, "Wheel", &g, {kBottom, {x, 28}, {64, 64}}, {0.08f, 0.08f, 0.09f, 1}, nullptr, 32);
    return g;
}

GameObject& roadStrip(Scene& s, GameObject* parent) {
    GameObject& road = menu::picture(s, "Road", parent, {kBottom, {0, 0}, {1280, 170}}, {0.22f, 0.23f, 0.26f, 1});
    menu::picture(s, "Kerb", &road, {kTop, {0, 0}, {1280, 14}}, {0.78f, 0.78f, 0.74f, 1});
    for (int i = 0; i < 8; ++i)
        menu::picture(s, "LaneMark", &road, {kTopLeft, {40.0f + i * 160.0f, 100}, {90, 10}}, {0.95f, 0.95f, 0.9f, 1});
    return road;
}

GameObject& coinBadge(Scene& s, GameObject* parent, Place p, engine::UIText*& textOut) {
    GameObject& badge = menu::picture(s, "CoinBadge", parent, p, pal::panel, nullptr, 38);
    menu::picture(s, "Coin", &badge, {kLeft, {14, 0}, {52, 52}}, pal::gold, nullptr, 26);
    textOut = &menu::label(s, "CoinsText", &badge, {kRight, {-20, 0}, {p.size.x - 100, p.size.y - 12}}, "0", 38,
                           pal::paper, true);
    textOut->align = engine::UIText::Align::Right;
    return badge;
}

// A dialog: a dimmed screen that swallows taps, with a card in the middle.
GameObject& dialog(Scene& s, const char* name, GameObject* parent, glm::vec2 cardSize, GameObject*& card) {
    GameObject& d = menu::fill(s, name, parent, pal::dim);
    card = &menu::panel(s, "Card", &d, {kCentre, {0, 0}, cardSize}, pal::panel, 22);
    return d;
}

// ---- the three groups ----

struct Built {
    GameObject *mainUi, *garage3d, *garageUi, *levelUi;
};

void buildMainMenu(Scene& s, game::MainMenu& mm, GameObject& root, GameObject& overlays, GameObject* veil) {
    // The screen behind everything of the main menu.
    GameObject& bg = menu::fill(s, "Background", &root, {0.20f, 0.46f, 0.74f, 1});
    for (int i = 0; i < 9; ++i) {
        float h = 120.0f + float((i * 37) % 5) * 40.0f;
        menu::picture(s, "Building", &bg, {{0, 1}, {i * 150.0f - 10.0f, -160}, {130, h}}, {0.14f, 0.30f, 0.50f, 1});
    }
    roadStrip(s, &bg);
    menu::label(s, "Title", &bg, {kTop, {0, 84}, {900, 110}}, "QUORVANT", 96, pal::gold, true);
    menu::label(s, "Subtitle", &bg, {kTop, {0, 194}, {700, 44}}, "Drive the route. Serve every stop.", 32);

    GameObject& content = s.create("MainContent", &root);
    engine::RectTransform::stretch(content.addComponent<engine::RectTransform>());
    content.setActive(false);  // after the loading phase
    mm.mainmenu = &content;
    coinBadge(s, &content, {kTopRight, {-28, 24}, {260, 80}}, mm.coinsTxt);
    menu::button(s, "PlayButton", &content, {kCentre, {0, 70}, {380, 130}}, pal::go, "PLAY", 60, [&mm] { mm.play(); });

    // The rotating cross-promotion banner: one of four games at a time, each popping in.
    GameObject& promoHolder = s.create("PromoBanner", &content);
    engine::RectTransform::stretch(promoHolder.addComponent<engine::RectTransform>());
    auto& promo = promoHolder.addComponent<game::GamelinkBTN>();
    const char* games[] = {"Ferry Rush", "Night Tram", "Mail Van", "Cab City"};
    void (game::GamelinkBTN::*links[])() = {&game::GamelinkBTN::promoOne, &game::GamelinkBTN::promoTwo,
                                           &game::GamelinkBTN::promoThree, &game::GamelinkBTN::promoFour};
    GameObject** slots[] = {&promo.btn1, &promo.btn2, &promo.btn3, &promo.btn4};
    for (int i = 0; i < 4; ++i) {
        auto link = links[i];
        GameObject& b = menu::button(s, "PromoButton", &promoHolder, {kLeft, {24, 70}, {250, 84}}, pal::plain, games[i], 24,
                                     [&promo, link] { (promo.*link)(); });
        auto& pop = b.addComponent<engine::TweenPlayer>();
        pop.duration = 0.35;
        pop.loop = false;
        pop.easing = engine::TweenPlayer::Ease::BackOut;
        pop.apply = [](GameObject& g, float e) { g.transform.localScale = glm::vec3(0.6f + 0.4f * e); };
        *slots[i] = &b;
    }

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
    for (int i = 0; i < 5; ++i) {
        auto h = bar[i].handler;
        GameObject& b = menu::button(s, bar[i].name, &content, {kBottom, {-460.0f + i * 230.0f, -40}, {210, 88}}, pal::plain,
                                     bar[i].caption, 28, [&mm, h] { (mm.*h)(); });
        if (i == 1) {
            rateBtn = &b;
            rateLabel = b.children()[0];
            rateLabel->getComponent<engine::RectTransform>()->offset.x = 18;
            rateIcon = &menu::picture(s, "RateUsStar", &b, {kLeft, {12, 0}, {34, 34}}, pal::gold, menu::starTexture());
        }
    }

    // The loading panel, over the whole menu while the scene opens.
    GameObject& loading = menu::fill(s, "LoadingPanel", &root, pal::night);
    roadStrip(s, &loading);
    mm.loadingPanel = &loading;
    mm.passenger = &personPicture(s, "Passenger", &loading, {-470, 40}, {0.85f, 0.30f, 0.25f, 1});
    mm.bus = &busPicture(s, "BusPicture", &loading, {0, 60});
    mm.passengerDrop = &personPicture(s, "PassengerDrop", &loading, {470, 40}, {0.85f, 0.30f, 0.25f, 1});
    mm.passengerDrop->setActive(false);
    menu::label(s, "LoadingText", &loading, {kTop, {0, 90}, {600, 70}}, "Loading...", 52, pal::gold, true);
    menu::label(s, "Tip", &loading, {kBottom, {0, -190}, {1100, 44}},
                "Tip: touch both station markers, then wait for the doors.", 28);

    // Overlays of the main menu: settings, quit, rate-us, the offline notice.
    GameObject* card = nullptr;
    GameObject& settings = dialog(s, "SettingsPanel", &overlays, {820, 540}, card);
    mm.settingPanel = &settings;
    menu::label(s, "SettingsTitle", card, {kTop, {0, 26}, {500, 56}}, "Settings", 46, pal::paper, true);
    menu::button(s, "CloseSettings", card, {kTopRight, {-18, 18}, {76, 76}}, pal::warn, "X", 40, [&mm] { mm.closeSetting(); });
    menu::label(s, "SoundLabel", card, {kTop, {0, 110}, {400, 44}}, "Sound", 32);
    GameObject& on = menu::highlightedButton(s, "SoundOnButton", card, {kTop, {-130, 168}, {220, 92}}, pal::plain, "On",
                                             34, [&mm] { mm.soundOn(); });
    GameObject& off = menu::highlightedButton(s, "MuteButton", card, {kTop, {130, 168}, {220, 92}}, pal::plain, "Off", 34,
                                              [&mm] { mm.mute(); });
    mm.soundBtn = on.getComponent<engine::UIImage>();
    mm.muteBtn = off.getComponent<engine::UIImage>();
    menu::label(s, "SteeringLabel", card, {kTop, {0, 300}, {400, 44}}, "Steering", 32);
    mm.tiltBtn = &menu::highlightedButton(s, "TiltButton", card, {kTop, {-240, 362}, {210, 110}}, pal::paper, "Tilt", 34,
                                          [&mm] { mm.tilt(); });
    mm.btnBtn = &menu::highlightedButton(s, "ButtonsButton", card, {kTop, {0, 362}, {210, 110}}, pal::paper, "Buttons",
                                         34, [&mm] { mm.btn(); });
    mm.wheelbtn = &menu::highlightedButton(s, "WheelButton", card, {kTop, {240, 362}, {210, 110}}, pal::paper, "Wheel",
                                           34, [&mm] { mm.wheel(); });
    auto& settingsPromo = card->addComponent<game::GamelinkBTNSettings>();
    menu::button(s, "SettingsMoreGames", card, {kTopLeft, {18, 18}, {200, 76}}, pal::plain, "More games", 26,
                 [&settingsPromo] { settingsPromo.promoFive(); });
    if (auto& exportLog = s.engine().platform().exportUsageLog)
        menu::button(s, "SettingsUsageLog", card, {kTop, {0, 480}, {240, 50}}, pal::plain, "Usage log", 24,
                     [&exportLog] { exportLog(); });
    settings.setActive(false);

    GameObject& quit = dialog(s, "QuitPanel", &overlays, {640, 330}, card);
    mm.quitPanel = &quit;
    menu::label(s, "QuitText", card, {kTop, {0, 50}, {560, 60}}, "Leave Quorvant?", 44, pal::paper, true);
    menu::button(s, "QuitYes", card, {kTop, {-130, 180}, {220, 92}}, pal::warn, "Yes", 36, [&mm] { mm.quitYes(); });
    menu::button(s, "QuitNo", card, {kTop, {130, 180}, {220, 92}}, pal::go, "No", 36, [&mm] { mm.quitNo(); });
    quit.setActive(false);

    GameObject& rate = dialog(s, "RateUsDialog", &overlays, {760, 480}, card);
    menu::label(s, "RateTitle", card, {kTop, {0, 34}, {640, 56}}, "Enjoying Quorvant?", 42, pal::paper, true);
    menu::label(s, "RateHint", card, {kTop, {0, 96}, {640, 40}}, "Tap a star to rate the game", 28);
    const char* starNames[] = {"onestar", "twostar", "threestar", "fourstar", "fivestar"};
    std::vector<GameObject*> filled;
    for (int i = 0; i < 5; ++i) {
        std::string id = starNames[i];
        GameObject& b = menu::button(s, "StarButton", card, {kTop, {-240.0f + i * 120.0f, 156}, {100, 100}},
                                     {0.20f, 0.27f, 0.42f, 1}, "", 0, [&mm, id] { mm.AllBtnPress(id); });
        menu::picture(s, "EmptyStar", &b, {kCentre, {0, 0}, {80, 80}}, {0.45f, 0.50f, 0.62f, 1}, menu::starTexture());
        GameObject& f = menu::picture(s, "FilledStar", &b, {kCentre, {0, 0}, {80, 80}}, pal::gold, menu::starTexture());
        f.setActive(false);
        filled.push_back(&f);
    }
    auto followUp = [&](const char* name, const char* text, const char* caption, const char* id, glm::vec4 face) {
        GameObject& g = menu::picture(s, name, card, {kTop, {0, 280}, {700, 170}}, {0, 0, 0, 0});
        menu::label(s, "FollowUpText", &g, {kTop, {0, 0}, {680, 40}}, text, 28);
        std::string btnId = id;
        menu::button(s, "FollowUpButton", &g, {kTop, {0, 56}, {400, 88}}, face, caption, 32,
                     [&mm, btnId] { mm.AllBtnPress(btnId); });
        g.setActive(false);
        return &g;
    };
    GameObject* high = followUp("HighRating", "Thank you! A store review helps a lot.", "Rate on the store", "ratelink", pal::go);
    GameObject* low = followUp("LowRating", "Thanks! We will keep improving.", "No thanks", "nothanks", pal::plain);
    GameObject& late = menu::button(s, "CloseRateUs", card, {kTopRight, {-18, 18}, {76, 76}}, pal::warn, "X", 40,
                                    [&mm] { mm.AllBtnPress("close"); });
    late.setActive(false);
    rate.setActive(false);
    mm.rateusObjs = {&rate, low, high, &late, rateBtn, rateIcon, rateLabel};
    mm.filledStars = filled;

    GameObject& offline = menu::picture(s, "OfflineNotice", &overlays, {kTop, {0, 130}, {640, 90}}, pal::warn, nullptr, 18);
    menu::label(s, "OfflineText", &offline, {kCentre, {0, 0}, {620, 70}}, "No connection: try again online", 32);
    offline.setActive(false);
    mm.enoughCoinpannel = &offline;
    mm.DummyPlaybtn = veil;
}

void buildGarage3d(Scene& s, GameObject& root, game::carSelection& cs) {
    GameObject& cam = s.create("GarageCamera", &root);
    cam.addComponent<engine::Camera>().depth = 10;
    cam.transform.localPosition = {8.0f, 5.9f, -16.4f};
    cam.transform.lookAt({0, 1.7f, 0});
    cs.cam = &cam;

    GameObject& floor = s.create("GarageFloor", &root);
    auto& fr = floor.addComponent<engine::MeshRenderer>();
    fr.mesh = plane({60, 60}, {12, 12});
    fr.material = material({0.55f, 0.56f, 0.58f, 1});
    fr.isStatic = true;
    GameObject& wall = s.create("GarageWall", &root);
    auto& wr = wall.addComponent<engine::MeshRenderer>();
    wr.mesh = box({60, 16, 0.5f});
    wr.material = material({0.30f, 0.36f, 0.46f, 1});
    wr.isStatic = true;
    wall.transform.localPosition = {0, 8, 16};

    GameObject& table = s.create("Turntable", &root);
    table.addComponent<menu::Turntable>();
    auto& tr = table.addComponent<engine::MeshRenderer>();
    tr.mesh = cylinder(7.0f, 0.3f, 48);
    tr.material = material({0.26f, 0.27f, 0.30f, 1});
    table.transform.localPosition = {0, 0.15f, 0};
    GameObject& rim = s.create("TurntableRim", &table);
    auto& rr = rim.addComponent<engine::MeshRenderer>();
    rr.mesh = ring(6.7f, 7.1f, 0.32f, 48);
    rr.material = material({0.95f, 0.75f, 0.12f, 1});

    cs.tyresMat = displayTyreSets();
    std::array<std::vector<GameObject*>*, 4> doors = {&cs.bus1doors, &cs.bus2doors, &cs.bus3doors, &cs.bus4doors};
    std::array<std::vector<GameObject*>*, 4> tyres = {&cs.bus1Tyres, &cs.bus2Tyres, &cs.bus3Tyres, &cs.bus4Tyres};
    std::array<game::MaterialList*, 4> mats = {&cs.bus1Mat, &cs.bus2Mat, &cs.bus3Mat, &cs.bus4Mat};
    for (int b = 0; b < kDisplayBusCount; ++b) {
        DisplayBus bus = buildDisplayBus(s, b, &table, cs.tyresMat[0]);
        bus.root->transform.localPosition = {0, 0.15f, 0};
        cs.buses.push_back(bus.root);
        cs.busesText.push_back(bus.body);
        *doors[b] = bus.doors;
        *tyres[b] = bus.tyres;
        *mats[b] = bus.paints;
    }
}

void buildGarageUi(Scene& s, game::carSelection& cs, GameObject& root, GameObject* veil) {
    menu::picture(s, "TopBar", &root, {kTop, {0, 0}, {1280, 112}}, {0.08f, 0.12f, 0.22f, 0.85f});
    cs.backBtn = &menu::button(s, "GarageBack", &root, {kTopLeft, {24, 16}, {170, 80}}, pal::plain, "Back", 34,
                               [&cs] { cs.back(); });
    menu::label(s, "GarageTitle", &root, {kTop, {0, 12}, {500, 52}}, "Garage", 42, pal::paper, true);
    auto& name = menu::label(s, "BusName", &root, {kTop, {0, 64}, {500, 38}}, "", 30, pal::gold);
    name.gameObject().addComponent<menu::LiveLabel>().text = [] { return displayBusName(game::carSelection::busIndex); };
    coinBadge(s, &root, {kTopRight, {-24, 16}, {260, 80}}, cs.coinsTxt);

    cs.previousBtn = &menu::button(s, "PreviousBus", &root, {kLeft, {28, 0}, {100, 160}}, pal::plain, "<", 72,
                                   [&cs] { cs.previous(); });
    cs.nextBtn = &menu::button(s, "NextBus", &root, {kRight, {-28, 0}, {100, 160}}, pal::plain, ">", 72,
                               [&cs] { cs.next(); });
    cs.busSettingBtn = &menu::button(s, "PaintAndTyres", &root, {kBottom, {-180, -30}, {320, 100}}, pal::plain,
                                     "Paint & tyres", 34, [&cs] { cs.busSetting(); });
    cs.selectBtn = &menu::button(s, "SelectBus", &root, {kBottom, {180, -30}, {320, 100}}, pal::go, "Select", 40,
                                 [&cs] { cs.select(); });
    cs.purchaseBtn = &menu::button(s, "BuyBus", &root, {kBottom, {0, -30}, {320, 100}}, pal::buy, "Buy", 40,
                                   [&cs] { cs.purchaseBus(); });
    GameObject& tag = menu::picture(s, "PriceTag", &root, {kBottom, {0, -146}, {250, 72}}, pal::panel, nullptr, 36);
    menu::picture(s, "Coin", &tag, {kLeft, {14, 0}, {48, 48}}, pal::gold, nullptr, 24);
    cs.purchaseTxt = &menu::label(s, "PriceText", &tag, {kRight, {-22, 0}, {160, 60}}, "", 38, pal::paper, true);
    cs.purchaseTxt->align = engine::UIText::Align::Right;
    cs.purchaseTxtBtn = &tag;
    cs.OkBtn = &menu::button(s, "ShopDone", &root, {kBottom, {0, -30}, {320, 100}}, pal::go, "Done", 40,
                             [&cs] { cs.closeBusSetting(); });
    cs.OkBtn->setActive(false);

    // The shop: paint on the left, tyres on the right, the bus between them.
    using H = void (game::carSelection::*)();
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
    std::array<std::vector<GameObject*>*, 4> tyreLocks = {&cs.tyresLock1, &cs.tyresLock2, &cs.tyresLock3, &cs.tyresLock4};

    GameObject& paint = menu::panel(s, "PaintSection", &root, {kLeft, {24, 20}, {380, 480}}, pal::panel, 20);
    menu::label(s, "PaintTitle", &paint, {kTop, {0, 14}, {340, 48}}, "Paint", 38, pal::paper, true);
    GameObject& tyresPanel = menu::panel(s, "TyreSection", &root, {kRight, {-24, 20}, {380, 480}}, pal::panel, 20);
    menu::label(s, "TyreTitle", &tyresPanel, {kTop, {0, 14}, {340, 48}}, "Tyres", 38, pal::paper, true);
    const game::MaterialList* schemes[] = {&cs.bus1Mat, &cs.bus2Mat, &cs.bus3Mat, &cs.bus4Mat};
    for (int b = 0; b < 4; ++b) {
        GameObject& pg = s.create("PaintButtons", &paint);
        engine::RectTransform::stretch(pg.addComponent<engine::RectTransform>());
        GameObject& tg = s.create("TyreButtons", &tyresPanel);
        engine::RectTransform::stretch(tg.addComponent<engine::RectTransform>());
        for (int k = 0; k < 3; ++k) {
            H ph = paintHandlers[b][k];
            GameObject& pb = menu::button(s, "PaintButton", &pg, {kTop, {0, 80.0f + k * 130.0f}, {330, 112}},
                                          (*schemes[b])[k]->color, paintPrices[k], 32, [&cs, ph] { (cs.*ph)(); });
            H th = tyreHandlers[k];
            GameObject& tb = menu::button(s, "TyreButton", &tg, {kTop, {0, 80.0f + k * 130.0f}, {330, 112}}, pal::plain,
                                          "", 0, [&cs, th] { (cs.*th)(); });
            menu::picture(s, "TyreSwatch", &tb, {kLeft, {14, 0}, {76, 76}}, cs.tyresMat[k]->color, nullptr, 38);
            menu::label(s, "TyreName", &tb, {kLeft, {102, -18}, {170, 40}}, tyreNames[k], 28, pal::paper, true).align =
                engine::UIText::Align::Left;
            menu::label(s, "TyrePrice", &tb, {kLeft, {102, 20}, {170, 34}}, tyrePrices[k], 24, pal::gold).align =
                engine::UIText::Align::Left;
            if (k > 0) {
                // Drawn on the button but never in the way: a tap on a locked item buys it.
                glm::vec4 face = (*schemes[b])[k]->color;
                glm::vec4 lockInk = 0.3f * face.r + 0.59f * face.g + 0.11f * face.b > 0.55f ? pal::ink : pal::paper;
                paintLocks[b]->push_back(
                    &menu::picture(s, "PaintLock", &pb, {kRight, {-12, 0}, {48, 48}}, lockInk, menu::padlockTexture()));
                tyreLocks[b]->push_back(
                    &menu::picture(s, "TyreLock", &tb, {kRight, {-12, 0}, {48, 48}}, pal::paper, menu::padlockTexture()));
            }
        }
        cs.busTextBtns.push_back(&pg);
        cs.busesTyres.push_back(&tg);
    }
    paint.setActive(false);
    tyresPanel.setActive(false);
    cs.textureImg = &paint;
    cs.tyresImg = &tyresPanel;

    GameObject& notice = menu::picture(s, "NotEnoughCoins", &root, {kTop, {0, 130}, {560, 90}}, pal::warn, nullptr, 18);
    menu::label(s, "NotEnoughCoinsText", &notice, {kCentre, {0, 0}, {540, 70}}, "Not enough coins", 36, pal::paper, true);
    notice.setActive(false);
    cs.enoughCoinpannel = &notice;
    cs.DummyPlaybtn = veil;
}

void buildLevelSelection(Scene& s, game::LevelSelection& ls, GameObject& root, GameObject* veil) {
    menu::fill(s, "Background", &root, pal::night);
    menu::button(s, "LevelsBack", &root, {kTopLeft, {24, 16}, {170, 80}}, pal::plain, "Back", 34, [&ls] { ls.back(); });
    menu::label(s, "LevelsTitle", &root, {kTopLeft, {220, 22}, {440, 68}}, "Choose a level", 44, pal::paper, true).align =
        engine::UIText::Align::Left;
    ls.clearBtn = &menu::button(s, "WeatherClear", &root, {kTopRight, {-344, 16}, {150, 80}}, pal::plain, "Clear", 32,
                                [&ls] { ls.weatherClear(); });
    ls.rainBtn = &menu::button(s, "WeatherRain", &root, {kTopRight, {-184, 16}, {150, 80}}, pal::plain, "Rain", 32,
                               [&ls] { ls.weatherRain(); });
    ls.snowBtn = &menu::button(s, "WeatherSnow", &root, {kTopRight, {-24, 16}, {150, 80}}, pal::plain, "Snow", 32,
                               [&ls] { ls.weatherSnow(); });
    // The captions are dark on the chosen (gold) face and light otherwise; keep them readable either way.
    for (GameObject* b : {ls.clearBtn, ls.rainBtn, ls.snowBtn}) b->children()[0]->getComponent<engine::UIText>()->color = pal::ink;

    GameObject** locks[] = {nullptr,    nullptr,    &ls.lock2,  &ls.lock3,  &ls.lock4,  &ls.lock5,  &ls.lock6,
                            &ls.lock7,  &ls.lock8,  &ls.lock9,  &ls.lock10, &ls.lock11, &ls.lock12, &ls.lock13,
                            &ls.lock14, &ls.lock15, &ls.lock16, &ls.lock17, &ls.lock18, &ls.lock19, &ls.lock20};
    for (int slot = 1; slot <= 20; ++slot) {
        int level = levelOfSlot(slot);
        int col = (slot - 1) % 5, row = (slot - 1) / 5;
        glm::vec4 face = level <= 10 ? pal::plain : glm::vec4{0.12f, 0.48f, 0.50f, 1};
        GameObject& b = menu::button(s, ("LevelButton" + std::to_string(slot)).c_str(), &root,
                                     {kTopLeft, {143.0f + col * 206.0f, 130.0f + row * 134.0f}, {170, 112}}, face,
                                     std::to_string(level), 56, [&ls, level] { ls.selectLevel(level); });
        if (slot >= 2) {
            // Over the button and taking the tap, so a locked level cannot be chosen.
            GameObject& lock = menu::panel(s, "Lock", &b, {kCentre, {0, 0}, {170, 112}}, {0.03f, 0.04f, 0.08f, 0.78f}, 16);
            menu::picture(s, "Padlock", &lock, {kCentre, {0, 0}, {56, 56}}, pal::paper, menu::padlockTexture());
            *locks[slot] = &lock;
        }
    }

    GameObject* card = nullptr;
    GameObject& instruction = dialog(s, "InstructionPanel", &root, {720, 320}, card);
    menu::label(s, "InstructionText", card, {kTop, {0, 50}, {660, 100}}, "Snowy roads: fit winter tyres first.", 34);
    menu::button(s, "InstructionOk", card, {kTop, {0, 190}, {240, 92}}, pal::go, "OK", 38, [&ls] { ls.closeInstruction(); });
    instruction.setActive(false);
    ls.instructionPanel = &instruction;

    GameObject& loading = menu::fill(s, "LevelLoadingPanel", &root, pal::night);
    roadStrip(s, &loading);
    ls.passenger = &personPicture(s, "Passenger", &loading, {-470, 40}, {0.25f, 0.55f, 0.85f, 1});
    ls.busImg = &busPicture(s, "BusPicture", &loading, {0, 60});
    auto& tw = ls.busImg->addComponent<engine::TweenPlayer>();
    tw.duration = 0.5;
    tw.apply = [](GameObject& g, float e) { g.getComponent<engine::RectTransform>()->offset.y = 60.0f - 8.0f * e; };
    ls.passengerDrop = &personPicture(s, "PassengerDrop", &loading, {470, 40}, {0.25f, 0.55f, 0.85f, 1});
    ls.passengerDrop->setActive(false);
    menu::label(s, "LoadingText", &loading, {kTop, {0, 90}, {600, 70}}, "Loading...", 52, pal::gold, true);
    loading.setActive(false);
    ls.loadingPanel = &loading;
    ls.DummyPlaybtn = veil;
}

void build(Scene& s, bool printEvents) {
    s.renderSettings.skyColor = {0.55f, 0.72f, 0.92f};
    s.renderSettings.fogStart = 40.0f;
    s.renderSettings.fogEnd = 120.0f;

    // The registry publishes before the main menu wakes: it is the first component of the scene.
    auto& registry = s.create("PanelRegistry").addComponent<game::ScriptManager>();
    addAdvertFacade(s);
    auto& mm = s.create("MainMenuController").addComponent<game::MainMenu>();

    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});
    GameObject& menuCam = s.create("MenuCamera");
    menuCam.addComponent<engine::Camera>();

    GameObject& overlays = menu::canvasRoot(s, "Overlays", 10);
    GameObject& veil = menu::fill(s, "DummyPlaybtn", &overlays, {0, 0, 0, 0}, false);
    veil.addComponent<menu::TransitionVeil>();
    veil.setActive(false);

    GameObject& mainUi = menu::canvasRoot(s, "MainMenuUI", 0);
    buildMainMenu(s, mm, mainUi, overlays, &veil);

    GameObject& garage3d = s.create("Garage3D");
    GameObject& garageUi = menu::canvasRoot(s, "GarageUI", 0);
    auto& cs = garageUi.addComponent<game::carSelection>();
    buildGarage3d(s, garage3d, cs);
    buildGarageUi(s, cs, garageUi, &veil);
    garage3d.setActive(false);
    garageUi.setActive(false);

    GameObject& levelUi = menu::canvasRoot(s, "LevelSelectionUI", 0);
    auto& ls = levelUi.addComponent<game::LevelSelection>();
    buildLevelSelection(s, ls, levelUi, &veil);
    levelUi.setActive(false);

    // Overlays draw above the groups: created after them, and on a higher canvas order.
    registry.Mainmenu = {&mainUi};
    registry.CarSelection = {&garage3d, &garageUi};
    registry.LevelSelection = {&levelUi};

    if (printEvents) {
        auto& probe = s.create("EventProbe").addComponent<EventProbe>();
        auto* content = mm.mainmenu;
        probe.watch("main menu shown", [content] { return content->isLive(); });
        probe.watch("garage opened", [&garageUi] { return garageUi.isLive(); });
        probe.watch("level selection opened", [&levelUi] { return levelUi.isLive(); });
        probe.watch("loading a level", [&ls] { return ls.loadingBool; });
    }
}

}  // namespace

void registerMainMenuScene(engine::Engine& engine, bool printEvents) {
    engine.registerScene(kMainMenuScene, [printEvents](Scene& s) { build(s, printEvents); });
}

}  // namespace content

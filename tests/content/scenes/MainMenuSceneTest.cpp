// The menu scene as a player meets it: every widget wired, readable and reachable, and a real
// tap-through from the main menu to a level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "TestSupport.h"
#include "content/BrokenContent.h"
#include "engine/prefs/FaultyVfs.h"
#include "content/ContentDir.h"
#include "content/scenes/GarageBuses.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/MainMenuScene.h"
#include "content/ui/Palette.h"
#include "content/world/BusModels.h"
#include "engine/input/ScriptedInput.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/carSelection.h"
#include "qv/Version.h"

namespace {

using engine::GameObject;
namespace keys = game::keys;

// Opens the menu scene in the test engine, taps it through scripted clicks at the centres of named
// widgets, and checks live objects, saved keys and requested scenes. Tests call open() before they
// look anything up, since the clicks need its input backend and the lookups need its scene. Most
// then run 340 frames to get past the loading phase. The layout helpers judge whatever screen is
// up at the moment, and a few tests reach it by calling the menu's own methods instead of tapping.
// One test leaves the fixture aside and runs the built program.
class MainMenuSceneTest : public testing_support::SceneFixture {
protected:
    engine::ScriptedInput* input = nullptr;

    void open() {
        auto in = std::make_unique<engine::ScriptedInput>();
        // The engine takes ownership on the next line, so the plain pointer is kept first; it
        // lasts as long as the engine keeps this backend.
        input = in.get();
        engine.setInputBackend(std::move(in));
        content::registerMainMenuScene(engine, false);
        engine.loadSceneNow(content::kMainMenuScene);
    }
    void click(glm::vec2 p) {
        // The click is dated one frame ahead, because the current frame has already run; the two
        // frames that follow deliver it and let the scene respond.
        input->add(engine.time().frameCount + 1, "click", {std::to_string(p.x), std::to_string(p.y)});
        frames(2);
    }
    void clickOn(const char* name) { click(rectOf(name).center()); }
    engine::UIRectF rectOf(const char* name) {
        GameObject* g = scene().findByName(name);
        // A wrong name is recorded as a failure and yields a default rectangle, so the test goes
        // on to report more instead of crashing here.
        EXPECT_NE(g, nullptr) << name;
        return g ? g->getComponent<engine::RectTransform>()->rect() : engine::UIRectF{};
    }
    game::MainMenu& mm() { return *scene().findFirst<game::MainMenu>(false); }
    game::carSelection& cs() { return *scene().findFirst<game::carSelection>(false); }
    game::LevelSelection& ls() { return *scene().findFirst<game::LevelSelection>(false); }

    // `top` lies on a dialog's shade (a tap-taking fill over the whole canvas) that `g` is not on.
    bool behindModal(GameObject& g, GameObject& top) {
        const engine::UIRectF screen = engine.ui().canvasRect();
        // Climbs from the covering widget through its parents to the nearest image that takes taps
        // and fills the canvas, give or take one unit.
        for (GameObject* a = &top; a; a = a->parent()) {
            auto* img = a->getComponent<engine::UIImage>();
            engine::UIRectF rc = a->getComponent<engine::RectTransform>()->rect();
            if (!img || !img->raycastTarget || rc.w < screen.w - 1 || rc.h < screen.h - 1) continue;
            // When the shade is also above `g`, both belong to the same dialog, and one hiding the
            // other is a real layout problem.
            for (GameObject* b = &g; b; b = b->parent())
                if (b == a) return false;
            return true;
        }
        return false;
    }

    // What a player would trip over on the screen as it stands: buttons off the canvas, too small
    // to touch, hidden by or overlapping another button; captions that do not fit their box.
    std::vector<std::string> layoutProblems() {
        std::vector<std::string> out;
        auto& ui = engine.ui();
        // Gathers the widgets of the scene as it stands now, before the draw order and the hits
        // are asked for.
        ui.collect(scene());
        std::vector<engine::RectTransform*> open;
        for (engine::RectTransform* r : ui.drawOrder()) {
            GameObject& g = r->gameObject();
            engine::UIRectF rc = r->rect();
            std::string where = g.name + (g.parent() ? " in " + g.parent()->name : "");
            if (auto* t = g.getComponent<engine::UIText>(); t && !t->text.empty()) {
                // An estimate from the character count, not a measurement: ten bold characters at
                // size 30 come to about 186 units, ten regular ones to about 168. The text is
                // taken as a single line, and size() counts bytes, so a character of several bytes
                // weighs more.
                float width = static_cast<float>(t->text.size()) * t->fontSize * (t->bold ? 0.62f : 0.56f);
                if (width > rc.w + 1 || t->fontSize > rc.h + 1)
                    out.push_back("text does not fit: '" + t->text + "' " + where);
                if (t->fontSize < 24) out.push_back("text too small to read: " + where);
            }
            auto* b = g.getComponent<engine::UIButton>();
            // Captions are checked on everything drawn; the checks from here on concern only
            // buttons that can be pressed.
            if (!b || !b->interactable) continue;
            if (rc.x < 0 || rc.y < 0 || rc.x + rc.w > engine::kCanvasWidth || rc.y + rc.h > engine::kCanvasHeight)
                out.push_back("off the canvas: " + where);
            if (rc.w < content::ui::kMinTouch || rc.h < content::ui::kMinTouch)
                out.push_back("too small to touch: " + where);
            // Asks what a tap on the centre would reach. Only buttons that get their own tap go
            // into `open`, so the overlap check further down does not report those lying under a
            // dialog.
            engine::RectTransform* top = ui.hit(rc.center());
            if (top == r) {
                open.push_back(r);
            } else if (top && top->gameObject().getComponent<engine::UIButton>()) {
                // A cover of the button's own (a locked level's lock) answers its taps, and a
                // modal panel's buttons stand over the screen it shades.
                if (top->gameObject().parent() != &g && !behindModal(g, top->gameObject()))
                    out.push_back(where + " is hidden by " + top->gameObject().name);
            }
        }
        for (std::size_t i = 0; i < open.size(); ++i)
            for (std::size_t j = i + 1; j < open.size(); ++j) {
                auto a = open[i]->rect(), c = open[j]->rect();
                // The comparisons are strict, so buttons that merely share an edge pass: one
                // spanning 0 to 100 and the next starting at 100 do not overlap.
                if (a.x < c.x + c.w && c.x < a.x + a.w && a.y < c.y + c.h && c.y < a.y + a.h)
                    out.push_back(open[i]->gameObject().name + " overlaps " + open[j]->gameObject().name);
            }
        return out;
    }
    std::size_t reachableButtons() {
        std::size_t n = 0;
        engine.ui().collect(scene());
        for (auto* r : engine.ui().drawOrder())
            if (r->gameObject().getComponent<engine::UIButton>() && engine.ui().hit(r->rect().center()) == r) ++n;
        return n;
    }
};

// The menu saves "Btn" at every start, so a full disk is told on the first screen; the notice
// goes once the save has gone through.
TEST_F(MainMenuSceneTest, AFullDiskIsToldOnTheMenuUntilTheSaveGoesThrough) {
    std::filesystem::path dir = ::testing::TempDir() + "qv_menu_full_disk-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    // The fault is set before the store opens, so the save made as the menu starts already meets a
    // full disk.
    testvfs::setMode(testvfs::Mode::Full);
    engine.setPrefs(engine::PrefsStore::open(dir / "prefs.db", testvfs::name()));
    open();
    frames(2);
    GameObject* box = scene().findByName("SaveNoticeBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isLive());
    EXPECT_EQ(scene().findByName("SaveNoticeText")->getComponent<engine::UIText>()->text,
              "progress cannot be saved: disk full");
    // Lets saving work again. The frames that follow give the store time to get the waiting save
    // through, after which the notice is gone and nothing is pending.
    testvfs::setMode(testvfs::Mode::Normal);
    frames(90);
    EXPECT_FALSE(box->isLive());
    EXPECT_FALSE(prefs().pending());
    std::filesystem::remove_all(dir);
}

TEST_F(MainMenuSceneTest, TapsFromPlayThroughTheGarageToALevelRequestThatLevelsScene) {
    // The count is kept outside the scene, so it is cleared here for the check at the end to speak
    // of this test's taps alone.
    engine::log::resetWiringFaults();
    open();
    frames(340);  // the loading phase is over at 5.5 s
    ASSERT_TRUE(mm().mainmenu->isLive());
    clickOn("PlayButton");
    // Each screen is asserted before the next tap, since the next button belongs to it.
    ASSERT_TRUE(scene().findByName("GarageUI")->isLive());
    ASSERT_TRUE(scene().findByName("Garage3D")->isLive());
    clickOn("SelectBus");
    ASSERT_TRUE(scene().findByName("LevelSelectionUI")->isLive());

    clickOn("LevelButton2");  // level 11: locked on a fresh install
    EXPECT_TRUE(engine.sceneRequests().empty());
    clickOn("LevelButton1");
    // The list must hold exactly one request, which also shows that the tap on the locked level
    // added none.
    EXPECT_EQ(engine.sceneRequests(), std::vector<std::string>{"Level1"});
    EXPECT_EQ(game::LevelSelection::level, 1);
    EXPECT_EQ(engine::log::wiringFaults(), 0);  // every reference the taps reached was wired
}

TEST_F(MainMenuSceneTest, EveryPartOfTheThreeGroupsIsWired) {
    open();
    auto& m = mm();
    for (GameObject* g : {m.settingPanel, m.quitPanel, m.loadingPanel, m.mainmenu, m.tiltBtn, m.wheelbtn, m.btnBtn,
                          m.passenger, m.passengerDrop, m.bus, m.enoughCoinpannel, m.DummyPlaybtn})
        EXPECT_NE(g, nullptr);
    EXPECT_NE(m.soundBtn, nullptr);
    EXPECT_NE(m.muteBtn, nullptr);
    EXPECT_NE(m.coinsTxt, nullptr);
    // The sizes are asserted because the lines below index into the list, up to entry 6.
    ASSERT_EQ(m.rateusObjs.size(), 7u);
    ASSERT_EQ(m.filledStars.size(), 5u);
    EXPECT_NE(m.rateusObjs[4]->getComponent<engine::UIButton>(), nullptr);
    EXPECT_NE(m.rateusObjs[5]->getComponent<engine::UIImage>(), nullptr);
    EXPECT_NE(m.rateusObjs[6]->getComponent<engine::UIText>(), nullptr);
    // These are the highlights of the settings panel; choosing a control plays its tween, so a
    // missing player would leave that button still.
    for (GameObject* g : {m.tiltBtn, m.wheelbtn, m.btnBtn, &m.soundBtn->gameObject(), &m.muteBtn->gameObject()})
        EXPECT_NE(g->getComponent<engine::TweenPlayer>(), nullptr) << g->name;

    auto& c = cs();
    for (GameObject* g : {c.busSettingBtn, c.nextBtn, c.previousBtn, c.selectBtn, c.OkBtn, c.purchaseBtn, c.tyresImg,
                          c.textureImg, c.backBtn, c.purchaseTxtBtn, c.enoughCoinpannel, c.DummyPlaybtn, c.cam})
        EXPECT_NE(g, nullptr);
    EXPECT_NE(c.coinsTxt, nullptr);
    EXPECT_NE(c.purchaseTxt, nullptr);
    EXPECT_EQ(c.buses.size(), 4u);
    EXPECT_EQ(c.busesText.size(), 4u);
    EXPECT_EQ(c.busTextBtns.size(), 4u);
    EXPECT_EQ(c.busesTyres.size(), 4u);
    EXPECT_EQ(c.tyresMat.size(), 3u);
    for (auto* list : {&c.bus1doors, &c.bus2doors, &c.bus3doors, &c.bus4doors}) EXPECT_EQ(list->size(), 2u);
    // Only a lower bound, because the number of wheels differs: the garage test counts four on the
    // second bus and six on the third.
    for (auto* list : {&c.bus1Tyres, &c.bus2Tyres, &c.bus3Tyres, &c.bus4Tyres}) EXPECT_GE(list->size(), 4u);
    // Two locks against three tyre materials: lock 0 belongs to the second set, as the shop test
    // shows when it buys that one.
    for (auto* list : {&c.Bus1TLock, &c.bus2TLock, &c.bus3TLock, &c.bus4TLock, &c.tyresLock1, &c.tyresLock2,
                       &c.tyresLock3, &c.tyresLock4})
        EXPECT_EQ(list->size(), 2u);
    for (auto* list : {&c.bus1Mat, &c.bus2Mat, &c.bus3Mat, &c.bus4Mat}) EXPECT_EQ(list->size(), 3u);

    auto& l = ls();
    for (GameObject* g : {l.passenger, l.passengerDrop, l.busImg, l.instructionPanel, l.loadingPanel, l.DummyPlaybtn})
        EXPECT_NE(g, nullptr);
    EXPECT_NE(l.busImg->getComponent<engine::TweenPlayer>(), nullptr);
    // Lock k sits on the button of slot k, and the slots follow 1, 11, 2, 12, … 10, 20.
    for (const auto& u : game::LevelSelection::kUnlocks) {
        // `u.lock` is a pointer to a member of LevelSelection, so this reads the lock object which
        // that table entry names.
        GameObject* lock = l.*u.lock;
        ASSERT_NE(lock, nullptr);
        GameObject* button = lock->parent();
        int slot = std::stoi(button->name.substr(std::string("LevelButton").size()));
        // The lock on a slot opens with the level of the slot before it. LevelButton2 carries
        // level 11 and waits for levelOfSlot(1), which is level 1; LevelButton3 carries level 2
        // and waits for level 11.
        EXPECT_EQ(content::levelOfSlot(slot - 1), u.completedLevel) << button->name;
    }
    std::vector<int> order;
    for (int slot = 1; slot <= 20; ++slot) order.push_back(content::levelOfSlot(slot));
    // Odd slots count up from level 1 and even ones from level 11: slot 7 is level 4, slot 8 is
    // level 14.
    EXPECT_EQ(order, (std::vector<int>{1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 16, 7, 17, 8, 18, 9, 19, 10, 20}));
}

TEST_F(MainMenuSceneTest, EveryScreenIsReadableAndEveryButtonTouchable) {
    // Every third level, 3 to 18, is saved as 0 and the others as 1. The keys are set before the
    // scene opens, so the cards are built from them.
    for (int n = 1; n <= 20; ++n) prefs().setInt(keys::level(n), n % 3 ? 1 : 0);  // a mix of open and locked levels
    open();
    frames(340);
    struct Screen {
        const char* name;
        std::function<void()> enter, leave;
    };
    // The order matters, since all the screens share one running scene. The settings, rating and
    // quit panels close again on leaving, while the garage entries with an empty `leave` stay put
    // for the next entry to build on.
    const Screen screens[] = {
        {"main menu", [] {}, [] {}},
        {"settings", [&] { mm().openSetting(); }, [&] { mm().closeSetting(); }},
        {"rate us",
         [&] {
             mm().rateUs();
             mm().AllBtnPress("fivestar");
             seconds(3.1);
         },
         [&] { mm().AllBtnPress("close"); }},
        {"rate us, low",
         [&] {
             mm().rateUs();
             mm().AllBtnPress("onestar");
         },
         [&] { mm().AllBtnPress("close"); }},
        {"quit", [&] { mm().quitOpen(); }, [&] { mm().quitNo(); }},
        {"garage",
         [&] {
             mm().play();
             frames(1);
         },
         [] {}},
        {"garage, bus for sale",
         [&] {
             cs().next();
             frames(1);
         },
         [] {}},
        {"garage, last bus",
         [&] {
             // The entry before has already moved on to the second bus, so two more steps reach
             // the fourth.
             cs().next();
             cs().next();
             frames(1);
         },
         [&] {
             // Three steps back return to the first bus, which the shop and the level selection
             // then start from.
             for (int i = 0; i < 3; ++i) cs().previous();
         }},
        {"shop",
         [&] {
             frames(1);
             cs().busSetting();
         },
         [&] {
             cs().closeBusSetting();
             frames(1);
         }},
        {"level selection",
         [&] {
             cs().select();
             frames(1);
         },
         [] {}},
    };
    for (const Screen& sc : screens) {
        SCOPED_TRACE(sc.name);
        sc.enter();
        frames(1);
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print every problem found.
        EXPECT_EQ(layoutProblems(), std::vector<std::string>{});
        // A button covered by something that is not a button is no layout problem above, so an
        // empty list alone would not prove that the player can do anything here.
        EXPECT_GT(reachableButtons(), 0u);
        sc.leave();
        frames(1);
    }
}

TEST_F(MainMenuSceneTest, GarageShowsFourDifferentBusesTurningAndPaintedByTheShop) {
    // Enough for the purchases below: the paint and the tyres together take 150 and leave 50.
    prefs().setInt(keys::Coins, 200);
    open();
    frames(340);
    clickOn("PlayButton");
    auto& c = cs();
    std::set<std::tuple<float, float, float>> sizes;
    for (GameObject* body : c.busesText) {
        auto& m = *body->getComponent<engine::MeshRenderer>()->mesh;
        glm::vec3 e = m.boundsMax - m.boundsMin;
        // The set keeps one entry for each distinct box, so four entries mean that no two buses
        // agree in width, height and length at once.
        sizes.insert({e.x, e.y, e.z});
    }
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_EQ(c.bus2Tyres.size(), 4u);  // the city bus: two axles
    EXPECT_EQ(c.bus3Tyres.size(), 6u);  // the coach's tandem rear axle

    GameObject* table = scene().findByName("Turntable");
    glm::quat before = table->transform.localRotation;
    seconds(2.0);
    // Multiplying by the inverse of the old rotation leaves just the turn made since: 2 seconds at
    // 12 degrees each give 24, and the half degree allows for whole frames.
    float turned = glm::degrees(glm::angle(table->transform.localRotation.get() * glm::inverse(before)));
    EXPECT_NEAR(turned, 24.0f, 0.5f);  // slowly: 12 degrees a second

    clickOn("PaintAndTyres");
    ASSERT_TRUE(c.settingOpen);
    // Children and materials count from 0 but the saved choice from 1, so the second scheme is
    // child 1, material 1 and a saved 2.
    GameObject* scheme2 = c.busTextBtns[0]->children()[1];
    click(scheme2->getComponent<engine::RectTransform>()->rect().center());
    EXPECT_EQ(c.busesText[0]->getComponent<engine::MeshRenderer>()->material, c.bus1Mat[1]);
    // The doors are objects of their own and have to be repainted with the body.
    EXPECT_EQ(c.bus1doors[1]->getComponent<engine::MeshRenderer>()->material, c.bus1Mat[1]);
    EXPECT_EQ(prefs().getInt("Bus1T"), 2);
    GameObject* sport = c.busesTyres[0]->children()[1];
    click(sport->getComponent<engine::RectTransform>()->rect().center());
    for (GameObject* t : c.bus1Tyres) EXPECT_EQ(t->getComponent<engine::MeshRenderer>()->material, c.tyresMat[1]);
    EXPECT_EQ(prefs().getInt(keys::Coins), 50);
    // A bought set keeps its lock image, faded to 0.3 instead of removed.
    EXPECT_FLOAT_EQ(c.tyresLock1[0]->getComponent<engine::UIImage>()->color.a, 0.3f);
}

// The bus picked is the bus driven: each turntable model is the level's, name, shell and paints.
TEST_F(MainMenuSceneTest, GarageTurntableShowsTheModelsTheLevelDrives) {
    open();
    frames(340);
    clickOn("PlayButton");
    auto& c = cs();
    namespace w = content::world;
    w::MaterialSet roadTyres = w::makeTyreMaterials();
    // The tyre materials made here are separate from the garage's, so they are matched by name and
    // not by pointer.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(c.tyresMat[k]->name, roadTyres[k]->name);
    const game::MaterialList* paints[] = {&c.bus1Mat, &c.bus2Mat, &c.bus3Mat, &c.bus4Mat};
    const std::vector<GameObject*>* tyres[] = {&c.bus1Tyres, &c.bus2Tyres, &c.bus3Tyres, &c.bus4Tyres};
    for (int b = 0; b < w::kBusCount; ++b) {
        SCOPED_TRACE(b);
        w::BusParts road = w::buildBus(scene(), b, roadTyres);
        // The bus is built into the open menu scene just to be measured, so it is switched off at
        // once.
        road.root->setActive(false);
        EXPECT_EQ(c.buses[std::size_t(b)]->name, w::busDimensions(b).name);
        const engine::Mesh& shown = *c.busesText[std::size_t(b)]->getComponent<engine::MeshRenderer>()->mesh;
        const engine::Mesh& driven = *road.body->getComponent<engine::MeshRenderer>()->mesh;
        // Exact equality is meant: a shell built from other measurements would give other bounds,
        // and no tolerance should hide that.
        EXPECT_EQ(shown.boundsMin, driven.boundsMin);
        EXPECT_EQ(shown.boundsMax, driven.boundsMax);
        EXPECT_EQ(tyres[b]->size(), road.tyres.size());
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ((*paints[b])[k]->color, road.paints[k]->color);
            const auto &shownLivery = (*paints[b])[k]->mainTexture, &roadLivery = road.paints[k]->mainTexture;
            // A paint may have no livery texture, but then both sides must lack it. The assertion
            // comes first because the names are read through both pointers.
            ASSERT_EQ(shownLivery == nullptr, roadLivery == nullptr);
            if (roadLivery) {
                EXPECT_EQ(shownLivery->name, roadLivery->name);
            }
        }
    }
}

TEST_F(MainMenuSceneTest, GarageCameraKeepsTheTurningBusClearOfTheShopAndButtons) {
    open();
    auto* cam = scene().findByName("GarageCamera")->getComponent<engine::Camera>();
    // Uses the canvas's own aspect ratio, so the projected points can be compared directly with
    // widget rectangles.
    glm::mat4 vp = cam->projection(engine::kCanvasWidth / engine::kCanvasHeight) * cam->view();
    // The longest display bus sweeps a circle of about 6.2 m; the double-decker stands 5 m tall.
    float left = rectOf("PaintSection").x + rectOf("PaintSection").w, right = rectOf("TyreSection").x;
    float top = rectOf("TopBar").h, bottom = rectOf("ShopDone").y;
    // Samples the circle every 10 degrees, near the ground and at full height, which makes 72
    // points that must all stay inside the gap between the panels.
    for (int deg = 0; deg < 360; deg += 10)
        for (float y : {0.3f, 5.0f}) {
            float a = glm::radians(float(deg));
            glm::vec4 p = vp * glm::vec4(6.2f * std::cos(a), y, 6.2f * std::sin(a), 1.0f);
            // Dividing by w brings the point into the range -1 to 1, which is then scaled to the
            // canvas. The vertical axis is flipped because canvas y grows downwards: a projected y
            // of 1 lands at 0, the top edge.
            glm::vec2 px{(p.x / p.w * 0.5f + 0.5f) * engine::kCanvasWidth,
                         (0.5f - p.y / p.w * 0.5f) * engine::kCanvasHeight};
            EXPECT_GT(px.x, left);
            EXPECT_LT(px.x, right);
            EXPECT_GT(px.y, top);
            EXPECT_LT(px.y, bottom);
        }
}

TEST_F(MainMenuSceneTest, SettingsHighlightsRunOnTheTweenPlayerAndGlow) {
    open();
    frames(340);
    clickOn("SettingsButton");
    auto& m = mm();
    // With no other control chosen yet, this highlight is already playing when the panel opens.
    auto* tween = m.btnBtn->getComponent<engine::TweenPlayer>();
    EXPECT_TRUE(tween->isPlaying());
    frames(20);
    EXPECT_GT(tween->elapsed(), 0.0);
    clickOn("TiltButton");
    EXPECT_EQ(prefs().getInt(keys::Tilt), 1);
    EXPECT_TRUE(m.tiltBtn->getComponent<engine::TweenPlayer>()->isPlaying());
    // Choosing another control must stop the old highlight, or two buttons would glow at once.
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(MainMenuSceneTest, SettingsShowTheBuildsVersion) {
    open();
    frames(340);
    clickOn("SettingsButton");
    GameObject* label = scene().findByName("VersionLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isLive());
    // The whole caption is compared with the version constant of the build, so a number typed into
    // the scene would fail at the next change.
    EXPECT_EQ(label->getComponent<engine::UIText>()->text, std::string("Version ") + qv::kVersion);
}

}  // namespace

namespace {

// The shipped walk-through: the runner opens the menu, taps to a level, reports the request and
// goes on into the level it asked for.
TEST_F(MainMenuSceneTest, GraphicsButtonsCycleTheSavedChoiceAndShowIt) {
    open();
    frames(340);
    clickOn("SettingsButton");
    struct Step {
        const char* button;
        const char* key;
        int saved;
        const char* caption;
    };
    // Each step starts from what the one before saved, so the order is part of the test. The first
    // tap saves 2, as a fresh install counts as 1, and the fourth wraps from 4 back to 1.
    const Step steps[] = {{"QualityButton", keys::Quality, 2, "Graphics: Low"},
                          {"QualityButton", keys::Quality, 3, "Graphics: Medium"},
                          {"QualityButton", keys::Quality, 4, "Graphics: High"},
                          {"QualityButton", keys::Quality, 1, "Graphics: Auto"},
                          {"FrameCapButton", keys::FrameCap, 30, "Frame cap: 30"},
                          {"FrameCapButton", keys::FrameCap, 60, "Frame cap: 60"}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.caption);
        clickOn(st.button);
        EXPECT_EQ(prefs().getInt(st.key), st.saved);
        EXPECT_EQ(scene().findByName(st.button)->getComponentInChildren<engine::UIText>()->text, st.caption);
    }
    prefs().setInt(keys::Quality, 99);  // a damaged value reads as the settings file's ("auto")
    clickOn("QualityButton");
    // Since 99 is read as automatic, which is 1, the tap moves on to 2 and not to 100.
    EXPECT_EQ(prefs().getInt(keys::Quality), 2);
}

TEST(MainMenuHeadlessRun, ScriptedTapsReachALevelAndPrintTheRequestAndKeys) {
    std::string dir = ::testing::TempDir() + "qv_menu_run";
    // A fresh data directory, so keys saved by an earlier run cannot change which levels are open
    // or what is printed.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string cmd = std::string(QV_QUORVANT_EXE) + " --headless --scene MainMenu --input " + QV_CONTENT_DIR +
                      "/scripts/menu.txt --frames 1200 --data-dir " + dir + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // The output has been read to its end by now, and a zero status means that the program
    // finished normally and reported success.
    EXPECT_EQ(pclose(p), 0);
    // The line ends inside the expected texts matter: without them "Level1" would also match a
    // request for Level11, and "Btn = 1" a value of 10.
    for (const char* line : {"garage opened", "level selection opened", "scene requested: Level1\n", "  Btn = 1\n",
                             "  startGamechck = 1\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
    // The request alone is not enough; the run must also have entered the level.
    EXPECT_NE(out.find("level 1 started"), std::string::npos) << out;
}

}  // namespace

// A level that cannot load says so on its card, in the player's words, and cannot be chosen.
TEST_F(MainMenuSceneTest, ALevelThatCannotLoadIsRefusedOnItsCard) {
    // A copy: setContentDir below changes what contentDir() refers to.
    std::string shipped = content::contentDir();  // NOLINT(performance-unnecessary-copy-initialization)
    std::string broken = testing_support::brokenContent("qv-broken-content");
    // Switched before the scene opens, so the cards are made from the damaged files.
    content::setContentDir(broken);
    open();
    frames(340);
    clickOn("PlayButton");
    clickOn("SelectBus");
    GameObject* card = scene().findByName("LevelButton1");
    ASSERT_NE(card, nullptr);
    // Stays empty if the card has no LevelName child, and the comparison below then fails.
    std::string shown;
    for (GameObject* c : card->children())
        if (c->name == "LevelName") shown = c->getComponent<engine::UIText>()->text;
    EXPECT_EQ(shown, "Unavailable");
    clickOn("LevelButton1");
    // The card still takes the tap, but answers with the hint checked below instead of a scene
    // request.
    EXPECT_TRUE(engine.sceneRequests().empty()) << "an empty world must never open";
    auto* hint = scene().findByName("UnlockHintText")->getComponent<engine::UIText>();
    EXPECT_EQ(hint->text, "Level 1 cannot be played: its file is damaged.");
    // Asked for all the same (the file broke after the menu read it): back to the menu.
    content::registerLevelScenes(engine, {});
    // The level is set by hand because no tap chose it; the refused card would not have done so.
    game::LevelSelection::level = 1;
    engine.loadSceneNow("Level1");
    EXPECT_EQ(engine.sceneRequests(), std::vector<std::string>{"MainMenu"});
    // The directory setting outlives this test, so it is put back before the damaged copy is
    // deleted; otherwise later tests would look for content in a folder that is gone.
    content::setContentDir(shipped);
    std::filesystem::remove_all(broken);
}

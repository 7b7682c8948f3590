/*
 * Builds a garage of four buses in a headless scene, drives carSelection through its handlers and
 * through frames, then compares what is shown with what the store holds. buildGarage writes the
 * coins, builds the scene and runs a frame, so start-up is over before a test calls a handler. The
 * store and the static busIndex and active outlast a rebuild, which is how the tests imitate a
 * return visit and why looping tests rewrite the keys they depend on. Looks are recognised by
 * material name: b3s2 is scheme 2 of bus 3, t1 is tyre set 1.
 */
#include "FrontendFixture.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"

namespace frontend_test {
namespace {

using game::carSelection;
namespace keys = game::keys;

// The pointers refer to the scene of the latest buildGarage call, which assigns them all again, so
// a pointer copied before a rebuild must not be used after it. Arrays are indexed 0 to 3 while the
// store keys use bus numbers 1 to 4: bodies[2] belongs to bus 3.
class GarageTest : public FrontendFixture {
public:
    carSelection* cs = nullptr;
    GameObject *mainGroup = nullptr, *garageGroup = nullptr, *levelGroup = nullptr;
    GameObject *settingBtn = nullptr, *nextBtn = nullptr, *prevBtn = nullptr, *selectBtn = nullptr, *okBtn = nullptr,
               *buyBtn = nullptr, *tyresImg = nullptr, *textureImg = nullptr, *backBtn = nullptr, *priceTag = nullptr,
               *notice = nullptr;
    engine::UIText *coins = nullptr, *price = nullptr;
    GameObject* bodies[4]{};
    // Each bus has two paint locks and two tyre locks, for items 2 and 3. Item 1 is free and has
    // none, so item n is guarded by the lock at n - 2.
    std::vector<GameObject*> doors[4], tyres[4], paintLocks[4], tyreLocks[4];

    // Builds the garage with `coins` in the store; `busIndex` (if given) is made current after start-up.
    void buildGarage(int coinBalance = 0, int busIndex = -1) {
        // Written before the scene is built so that start-up can show it. Each call overwrites the
        // balance, and calling without an argument sets it back to 0.
        prefs().setInt(keys::Coins, coinBalance);
        // A test may build several times, and the vectors are filled with push_back. Without
        // clearing, the objects of the previous scene would stay at the front and be the ones
        // inspected.
        for (int b = 0; b < 4; ++b) doors[b].clear(), tyres[b].clear(), paintLocks[b].clear(), tyreLocks[b].clear();
        build([this](Scene& s) {
            mainGroup = &obj(s, "MainGroup", false);
            garageGroup = &obj(s, "GarageGroup");
            levelGroup = &obj(s, "LevelGroup", false);
            // The registry names the groups that select and back switch between. The garage group
            // starts active and the other two inactive, so a handover shows up as a change on both
            // sides.
            auto& reg = obj(s, "Registry").addComponent<game::ScriptManager>();
            reg.Mainmenu = {mainGroup};
            reg.CarSelection = {garageGroup};
            reg.LevelSelection = {levelGroup};
            cs = &obj(s, "Garage", true, garageGroup).addComponent<carSelection>();
            // Buttons start active, so finding one inactive later means that carSelection turned
            // it off.
            auto button = [&](const char* n) { return &widget(s, n, true, false, garageGroup); };
            settingBtn = cs->busSettingBtn = button("Settings");
            nextBtn = cs->nextBtn = button("Next");
            prevBtn = cs->previousBtn = button("Previous");
            selectBtn = cs->selectBtn = button("Select");
            okBtn = cs->OkBtn = button("Ok");
            buyBtn = cs->purchaseBtn = button("Buy");
            tyresImg = cs->tyresImg = button("TyreSection");
            textureImg = cs->textureImg = button("PaintSection");
            backBtn = cs->backBtn = button("Back");
            priceTag = cs->purchaseTxtBtn = button("PriceTag");
            notice = cs->enoughCoinpannel = &obj(s, "Notice", false, garageGroup);
            coins = cs->coinsTxt = &obj(s, "Coins", true, garageGroup).addComponent<engine::UIText>();
            // The price text is a child of the tag, so it disappears with it, while its text can
            // still be read when the tag is off.
            price = cs->purchaseTxt = &obj(s, "Price", true, priceTag).addComponent<engine::UIText>();
            for (int b = 0; b < 4; ++b) {
                GameObject& bus = obj(s, "Bus", true, garageGroup);
                cs->buses.push_back(&bus);
                bodies[b] = &model(s, "Body", &bus);
                // The body is the part that carries a bus's paint in busesText; the doors are
                // handed over separately and must be painted to match.
                cs->busesText.push_back(bodies[b]);
                for (int i = 0; i < 2; ++i) doors[b].push_back(&model(s, "Door", &bus));
                for (int i = 0; i < 4; ++i) tyres[b].push_back(&model(s, "Tyre", &bus));
                for (int i = 0; i < 2; ++i) paintLocks[b].push_back(&widget(s, "PaintLock", true, false, garageGroup));
                for (int i = 0; i < 2; ++i) tyreLocks[b].push_back(&widget(s, "TyreLock", true, false, garageGroup));
                cs->busTextBtns.push_back(&obj(s, "PaintButtons", true, garageGroup));
                cs->busesTyres.push_back(&obj(s, "TyreButtons", true, garageGroup));
                // Names count from 1 although b counts from 0: b = 1 gives b2s1, b2s2 and b2s3.
                // The component has a separate field per bus, so an array of their addresses picks
                // the one to fill.
                game::MaterialList paints;
                for (int k = 1; k <= 3; ++k)
                    paints.push_back(mat(("b" + std::to_string(b + 1) + "s" + std::to_string(k)).c_str()));
                *std::array{&cs->bus1Mat, &cs->bus2Mat, &cs->bus3Mat, &cs->bus4Mat}[b] = paints;
            }
            // Assigned after the loop, when the vectors have their final contents.
            cs->bus1doors = doors[0], cs->bus2doors = doors[1], cs->bus3doors = doors[2], cs->bus4doors = doors[3];
            cs->bus1Tyres = tyres[0], cs->bus2Tyres = tyres[1], cs->bus3Tyres = tyres[2], cs->bus4Tyres = tyres[3];
            cs->Bus1TLock = paintLocks[0], cs->bus2TLock = paintLocks[1], cs->bus3TLock = paintLocks[2],
            cs->bus4TLock = paintLocks[3];
            cs->tyresLock1 = tyreLocks[0], cs->tyresLock2 = tyreLocks[1], cs->tyresLock3 = tyreLocks[2],
            cs->tyresLock4 = tyreLocks[3];
            cs->tyresMat = {mat("t1"), mat("t2"), mat("t3")};
        });
        // Start-up happens in this frame. It chooses busIndex from the store, so an index
        // requested by the caller has to be set afterwards, and a second frame then brings the
        // buttons in line with it. With the default of -1 the restored bus stays current.
        frames(1);
        if (busIndex >= 0) {
            carSelection::busIndex = busIndex;
            frames(1);
        }
    }
    std::string paintOn(int b) const { return materialOf(bodies[b])->name; }
    // Both doors have to agree. A half painted pair gives "mixed", which matches no material name
    // and so fails the comparison.
    std::string doorsPaint(int b) const {
        return materialOf(doors[b][0])->name == materialOf(doors[b][1])->name ? materialOf(doors[b][0])->name : "mixed";
    }
    // The tyre material on every tyre of bus index b, or "mixed".
    std::string tyresOn(int b) const {
        std::string first = materialOf(tyres[b][0])->name;
        // Compares all four tyres with the first, so a set fitted to only some wheels is noticed.
        for (auto* t : tyres[b])
            if (materialOf(t)->name != first) return "mixed";
        return first;
    }
    int shownBus() const {
        int shown = -1;
        // Gives -1 when no bus is active and 99 when more than one is, neither of which is a valid
        // index. With buses 1 and 3 active, shown goes from -1 to 1 and then to 99.
        for (int b = 0; b < 4; ++b)
            if (cs->buses[b]->activeSelf()) shown = shown == -1 ? b : 99;
        return shown;
    }
    float alpha(const GameObject* lock) const { return colorOf(lock).a; }

    // A fresh store, the garage open on owned bus n with `coinBalance`, and an optional key preset.
    void openOn(int n, int coinBalance, const std::string& presetKey = {}, int presetValue = 0) {
        // A new store per call keeps one purchase from counting as owned in the next case.
        engine.setPrefs(engine::PrefsStore::inMemory());
        prefs().setInt(keys::tyreB1, 3);  // keeps the start-up tyre restore out of the way
        // Bus 1 needs no owned mark. For n = 3 the stored index is 2 and the mark goes on bus 3;
        // without the mark, start-up would fall back to bus 1.
        if (n > 1) {
            prefs().setInt(keys::Bus, n - 1);
            prefs().setInt(keys::busOwned(n), 1);
        }
        if (!presetKey.empty()) prefs().setInt(presetKey, presetValue);
        buildGarage(coinBalance);
    }
};

TEST_F(GarageTest, FirstRunShowsBus1WithItsFirstSchemeAndTyresAndTheSelectButtons) {
    buildGarage();
    EXPECT_EQ(shownBus(), 0);
    EXPECT_EQ(carSelection::busIndex, 0);
    EXPECT_EQ(coins->text, "0");
    EXPECT_EQ(paintOn(0), "b1s1");
    EXPECT_EQ(doorsPaint(0), "b1s1");
    EXPECT_EQ(tyresOn(0), "t1");
    // Start-up on an empty store shows bus 1 without writing the key. It appears once the player
    // browses.
    EXPECT_FALSE(prefs().hasKey(keys::Bus));
    EXPECT_TRUE(cs->isSelect);
    EXPECT_FALSE(carSelection::active);
}

TEST_F(GarageTest, ButtonDisplayFollowsBusIndexAndOwnership) {
    struct Case {
        int index;
        bool owned;
        const char* priceText;
        bool prev, next;
    };
    const Case cases[] = {
        {0, true, "left alone", false, true}, {1, false, "500", true, true}, {1, true, "", true, true},
        {2, false, "1000", true, true},       {2, true, "", true, true},     {3, false, "1500", true, false},
        {3, true, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bus index " + std::to_string(c.index) + (c.owned ? " owned" : " not owned"));
        // The key uses the bus number, one more than the index, and index 0 has no key to set.
        // Each row writes its own mark because the store is shared by the whole loop.
        if (c.index > 0) prefs().setInt(keys::busOwned(c.index + 1), c.owned ? 1 : 0);
        buildGarage();
        // A marker placed after start-up: bus 1 must leave the text untouched, while an owned bus
        // 2, 3 or 4 must clear it.
        price->text = "left alone";
        carSelection::busIndex = c.index;
        frames(1);
        EXPECT_EQ(buyBtn->activeSelf(), !c.owned);
        EXPECT_EQ(priceTag->activeSelf(), !c.owned);
        EXPECT_EQ(selectBtn->activeSelf(), c.owned);
        EXPECT_EQ(settingBtn->activeSelf(), c.owned);
        EXPECT_EQ(price->text, c.priceText);
        EXPECT_EQ(prevBtn->activeSelf(), c.prev);
        EXPECT_EQ(nextBtn->activeSelf(), c.next);
    }
}

TEST_F(GarageTest, StartUpOpensOnTheStoredBusOnlyWhenItIsOwned) {
    struct Case {
        const char* what;
        int storedBus;
        std::vector<int> owned;  // bus numbers 2 … 4
        int earlierIndex;        // carSelection::busIndex left by an earlier visit
        int expectIndex, expectStored;
    };
    // storedBus is an index and owned lists bus numbers, so a stored 2 with {3} is one and the
    // same bus. When the stored bus is not owned or does not exist, index 0 is both shown and
    // written back.
    const Case cases[] = {
        {"owned bus 3 restored", 2, {3}, 0, 2, 2},
        {"bus 3 stored, only bus 2 owned", 2, {2}, 0, 0, 0},
        {"bus 4 alone owned is restored", 3, {4}, 0, 3, 3},
        {"bus 4 stored, nothing owned", 3, {}, 3, 0, 0},
        {"stored value out of range", 9, {2}, 0, 0, 0},
        {"browsed index from an earlier visit is dropped", 0, {}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All marks are cleared first, since those of the previous row are still in the store.
        for (int n = 2; n <= 4; ++n) prefs().setInt(keys::busOwned(n), 0);
        for (int n : c.owned) prefs().setInt(keys::busOwned(n), 1);
        prefs().setInt(keys::Bus, c.storedBus);
        // Set before the build to show that start-up replaces a leftover static index instead of
        // keeping it.
        carSelection::busIndex = c.earlierIndex;
        buildGarage();
        EXPECT_EQ(carSelection::busIndex, c.expectIndex);
        EXPECT_EQ(key(keys::Bus), c.expectStored);
        EXPECT_EQ(shownBus(), c.expectIndex);
        EXPECT_EQ(selectBtn->activeSelf(), true);  // the current bus is always drivable
    }
}

TEST_F(GarageTest, LookRestorePutsTheSavedPaintOnTheCurrentBusAndTyresOnlyOnBus1) {
    // The texture keys count from 0, so 2 means the third scheme, b3s3. Bus 1 has a saved paint
    // too, but it must not be applied while bus 3 is current.
    setKeys({{keys::Bus, 2}, {"Bus3", 1}, {"textureB3", 2}, {"textureB1", 1}});
    buildGarage();
    EXPECT_EQ(paintOn(2), "b3s3");
    EXPECT_EQ(doorsPaint(2), "b3s3");
    EXPECT_EQ(paintOn(0), "");  // not current: scene look
    EXPECT_EQ(tyresOn(2), "");  // no tyre restore for buses 2 to 4
    EXPECT_EQ(tyresOn(0), "");

    // The rebuilt scene has unnamed materials again. Index 7 lies beyond the three schemes, so the
    // body keeps its scene look.
    setKeys({{keys::Bus, 0}, {"textureB1", 7}, {keys::tyreB1, 3}});
    buildGarage();
    EXPECT_EQ(paintOn(0), "");  // out of range: unchanged
    EXPECT_EQ(tyresOn(0), "");  // set 3 was bought: the scene's tyres stay
}

TEST_F(GarageTest, StartUpDimsTheLocksOfOwnedItems) {
    // The two kinds of mark differ: an owned paint holds 1, an owned tyre set holds its own
    // number. B1Tyre2 = 2 therefore counts and B3Tyre3 = 1 does not.
    setKeys({{"B2T3", 1}, {"B4T2", 1}, {"B1Tyre2", 2}, {"B3Tyre3", 1}});
    buildGarage();
    EXPECT_FLOAT_EQ(alpha(paintLocks[1][1]), 0.3f);
    EXPECT_FLOAT_EQ(alpha(paintLocks[3][0]), 0.3f);
    EXPECT_FLOAT_EQ(alpha(paintLocks[1][0]), 1.0f);
    EXPECT_FLOAT_EQ(alpha(tyreLocks[0][0]), 1.0f);  // tyre locks wait for the shop
    cs->unlockTyres();
    EXPECT_FLOAT_EQ(alpha(tyreLocks[0][0]), 0.3f);
    EXPECT_FLOAT_EQ(alpha(tyreLocks[2][1]), 1.0f);  // set 3 is owned only when its key holds 3
    // Dimming changes only the alpha; the lock keeps its colour.
    EXPECT_EQ(colorOf(paintLocks[1][1]).r, 1.0f);
}

TEST_F(GarageTest, BuyingABusWithExactlyThePriceAndOneCoinShort) {
    for (int index = 1; index <= 3; ++index) {
        // The price is asked from the code under test, so this test checks the limit at whatever
        // the price is. The amounts themselves are fixed in the button display test.
        int cost = carSelection::busPrice(index);
        std::string ownedKey = keys::busOwned(index + 1);
        {
            SCOPED_TRACE("exact price, bus index " + std::to_string(index));
            prefs().setInt(ownedKey, 0);
            // The index is passed in because start-up would not stay on a bus that is not owned.
            buildGarage(cost, index);
            cs->purchaseBus();
            EXPECT_EQ(key(ownedKey), 1);
            EXPECT_EQ(key(keys::Coins), 0);
            EXPECT_EQ(coins->text, "0");
            // The coins change within the purchase call, but the price text and the buttons follow
            // only when the display runs in the next frame.
            frames(1);
            EXPECT_EQ(price->text, "");
            EXPECT_TRUE(selectBtn->activeSelf());
            EXPECT_TRUE(settingBtn->activeSelf());
            // Gives a notice time to appear, so its absence is not just a matter of checking too
            // early.
            seconds(0.3);
            EXPECT_FALSE(notice->activeSelf());
        }
        {
            SCOPED_TRACE("one coin short, bus index " + std::to_string(index));
            // The purchase above has just marked this bus as owned, so the mark is taken away
            // before the refusal is tried.
            prefs().setInt(ownedKey, 0);
            buildGarage(cost - 1, index);
            // Comparing the whole store shows that a refusal writes nothing at all, not merely
            // that the coins stay.
            auto before = prefs().values();
            cs->purchaseBus();
            EXPECT_EQ(prefs().values(), before);
            EXPECT_FALSE(notice->activeSelf());
            // The notice comes up one frame after the refusal, is still there 0.45 s later and is
            // gone after 0.55 s. A change to its duration has to stay within that window.
            frames(1);
            EXPECT_TRUE(notice->activeSelf());
            seconds(0.45);
            EXPECT_TRUE(notice->activeSelf());
            seconds(0.1);
            EXPECT_FALSE(notice->activeSelf());
            EXPECT_EQ(coins->text, std::to_string(cost - 1));
        }
    }
    // 5000 is more than any bus costs, so a refusal here cannot be due to a lack of coins.
    buildGarage(5000, 0);
    auto before = prefs().values();
    cs->purchaseBus();  // bus 1 is never sold
    EXPECT_EQ(prefs().values(), before);
}

TEST_F(GarageTest, BrowsingStopsAtBothEndsAndStoresEveryStep) {
    buildGarage();
    // A step blocked at the first bus still stores the index, which is why the key exists
    // afterwards although its value is 0.
    cs->previous();
    EXPECT_EQ(carSelection::busIndex, 0);
    EXPECT_EQ(shownBus(), 0);
    EXPECT_EQ(key(keys::Bus), 0);
    EXPECT_TRUE(prefs().hasKey(keys::Bus));

    cs->next();  // to bus 2, not owned: stored all the same
    EXPECT_EQ(key(keys::Bus), 1);
    frames(1);
    EXPECT_EQ(price->text, "500");
    EXPECT_FALSE(selectBtn->activeSelf());

    // From index 1 the first two calls reach 2 and 3 and the third is stopped at the end. No frame
    // runs before the checks, so next itself must update the shown bus and hide its own button.
    cs->next();
    cs->next();
    cs->next();
    EXPECT_EQ(carSelection::busIndex, 3);
    EXPECT_EQ(shownBus(), 3);
    EXPECT_EQ(key(keys::Bus), 3);
    EXPECT_FALSE(nextBtn->activeSelf());
    EXPECT_TRUE(prevBtn->activeSelf());

    for (int i = 0; i < 3; ++i) cs->previous();
    EXPECT_EQ(carSelection::busIndex, 0);
    EXPECT_FALSE(prevBtn->activeSelf());
    EXPECT_TRUE(nextBtn->activeSelf());
}

TEST_F(GarageTest, SelectAndBackHandOverToTheirGroups) {
    buildGarage();
    cs->select();
    EXPECT_TRUE(levelGroup->activeSelf());
    EXPECT_FALSE(garageGroup->activeSelf());
    // Both handovers turn the garage group off, but only back leaves active set, which tells the
    // two ways out apart.
    EXPECT_FALSE(carSelection::active);

    buildGarage();
    cs->back();
    EXPECT_TRUE(mainGroup->activeSelf());
    EXPECT_FALSE(garageGroup->activeSelf());
    EXPECT_TRUE(carSelection::active);
    buildGarage();  // a menu reload finds it set until the garage starts again
    EXPECT_FALSE(carSelection::active);
}

// ---- the shop ----

TEST_F(GarageTest, EveryPaintAndTyreButtonBuysAtItsPriceAndRefusesOneCoinShort) {
    using H = void (carSelection::*)();
    // A member function pointer per row lets the same checks run for every shop button. A paint
    // handler has its bus built in, while a tyre handler works on the current one.
    struct Case {
        const char* name;
        H handler;
        int bus;   // 1 … 4: the bus painted, or the current bus for tyres
        int item;  // scheme or tyre set
        bool tyre;
        int cost;  // 0 = free
    };
    const Case cases[] = {
        {"bus1Text1", &carSelection::bus1Text1, 1, 1, false, 0},
        {"bus1Text2", &carSelection::bus1Text2, 1, 2, false, 50},
        {"bus1Text3", &carSelection::bus1Text3, 1, 3, false, 100},
        {"bus2Text1", &carSelection::bus2Text1, 2, 1, false, 0},
        {"bus2Text2", &carSelection::bus2Text2, 2, 2, false, 50},
        {"bus2Text3", &carSelection::bus2Text3, 2, 3, false, 100},
        {"bus3Text1", &carSelection::bus3Text1, 3, 1, false, 0},
        {"bus3Text2", &carSelection::bus3Text2, 3, 2, false, 50},
        {"bus3Text3", &carSelection::bus3Text3, 3, 3, false, 100},
        {"bus4Text1", &carSelection::bus4Text1, 4, 1, false, 0},
        {"bus4Text2", &carSelection::bus4Text2, 4, 2, false, 50},
        {"bus4Text3", &carSelection::bus4Text3, 4, 3, false, 100},
        {"selectTyre1 on bus 1", &carSelection::selectTyre1, 1, 1, true, 0},
        {"selectTyre1 on bus 3", &carSelection::selectTyre1, 3, 1, true, 0},
        {"selectTyre2 on bus 3", &carSelection::selectTyre2, 3, 2, true, 100},
        {"selectTyre3 on bus 1", &carSelection::selectTyre3, 1, 3, true, 500},
        {"selectTyre3 on bus 2", &carSelection::selectTyre3, 2, 3, true, 500},
    };
    // Each row runs up to three times, each on a fresh store: with the exact price, one coin
    // short, and already owned without coins.
    for (const Case& c : cases) {
        const int b = c.bus - 1;
        const std::string n = std::to_string(c.bus), k = std::to_string(c.item);
        // bus2Text3 expects "b2s3" and selectTyre2 expects "t2", whichever bus is current.
        const std::string material = c.tyre ? "t" + k : "b" + n + "s" + k;
        const std::string ownedKey = c.tyre ? keys::tyreOwned(c.bus, c.item) : keys::paintOwned(c.bus, c.item);
        const int ownedValue = c.tyre ? c.item : 1;
        // A lambda rather than a stored pointer, because openOn replaces the locks. For item 1 the
        // index would be -1, so it is called only where the cost is above 0.
        auto lock = [&] { return (c.tyre ? tyreLocks : paintLocks)[b][c.item - 2]; };
        // Body and doors are joined into one string, such as "b2s3/b2s3", so a door left in the
        // old paint fails too.
        auto look = [&] { return c.tyre ? tyresOn(b) : paintOn(b) + "/" + doorsPaint(b); };
        auto expectedLook = c.tyre ? material : material + "/" + material;
        // The keys each tap writes, beside the owned mark and the coins.
        std::map<std::string, int> choice;
        if (c.tyre) {
            choice[keys::Tyre] = c.item;
            // Only bus 1 has this key: set 3 stores 3 and set 1 stores 0. openOn has put 3 there
            // beforehand, so finding 0 proves that selectTyre1 wrote it.
            if (c.bus == 1 && c.item != 2) choice[keys::tyreB1] = c.item == 3 ? 3 : 0;
        } else {
            // A paint is stored twice, as the scheme number from 1 and as the texture index from
            // 0: bus2Text3 writes 3 and 2.
            choice[keys::busPaint(c.bus)] = c.item;
            choice[keys::textureIndex(c.bus)] = c.item - 1;
        }
        {
            SCOPED_TRACE(std::string(c.name) + " with exactly the price");
            openOn(c.bus, c.cost);
            (cs->*c.handler)();
            EXPECT_EQ(look(), expectedLook);
            for (auto& [kk, v] : choice) EXPECT_EQ(key(kk), v) << kk;
            if (c.cost > 0) {
                EXPECT_EQ(key(ownedKey), ownedValue);
                EXPECT_FLOAT_EQ(alpha(lock()), 0.3f);
            }
            EXPECT_EQ(key(keys::Coins), 0);
            EXPECT_EQ(coins->text, "0");
            // The notice would appear a frame late, so a few frames pass before its absence is
            // checked.
            frames(5);
            EXPECT_FALSE(notice->activeSelf());
        }
        // A free item cannot be refused, and one coin short of 0 would be a negative balance.
        if (c.cost == 0) continue;
        {
            SCOPED_TRACE(std::string(c.name) + " one coin short");
            openOn(c.bus, c.cost - 1);
            std::string lookBefore = look();
            auto before = prefs().values();
            (cs->*c.handler)();
            EXPECT_EQ(prefs().values(), before);  // "Tyre" included: a refused set is never fitted
            EXPECT_EQ(look(), lookBefore);
            EXPECT_FLOAT_EQ(alpha(lock()), 1.0f);
            frames(1);
            EXPECT_TRUE(notice->activeSelf());
        }
        {
            SCOPED_TRACE(std::string(c.name) + " already owned, no coins");
            // With no coins at all, choosing an owned item works only if it is not charged again.
            openOn(c.bus, 0, ownedKey, ownedValue);
            (cs->*c.handler)();
            EXPECT_EQ(look(), expectedLook);
            EXPECT_EQ(key(c.tyre ? keys::Tyre : keys::busPaint(c.bus)), c.item);
            EXPECT_EQ(key(keys::Coins), 0);
            frames(5);
            EXPECT_FALSE(notice->activeSelf());
        }
    }
}

TEST_F(GarageTest, TyreOwnershipIsPerBus) {
    // 199 pays for one set at 100 and leaves 99, one coin short of a second. The refusal on bus 2
    // thus shows that the set bought for bus 1 does not count there.
    buildGarage(199, 0);
    cs->selectTyre2();
    EXPECT_EQ(key("B1Tyre2"), 2);
    EXPECT_EQ(key(keys::Coins), 99);
    prefs().setInt(keys::busOwned(2), 1);
    carSelection::busIndex = 1;
    cs->selectTyre2();  // offered for 100 again on bus 2
    EXPECT_EQ(key("B2Tyre2"), 0);
    EXPECT_EQ(key(keys::Coins), 99);
    // This 2 dates from the purchase on bus 1, since the refused tap leaves the key alone.
    EXPECT_EQ(key(keys::Tyre), 2);
    EXPECT_EQ(tyresOn(1), "");
}

TEST_F(GarageTest, ShopShowsOnlyTheCurrentBusesButtonsAndPausesTheDisplay) {
    setKeys({{keys::Bus, 2}, {"Bus3", 1}});
    buildGarage();
    cs->busSetting();
    for (GameObject* g : {settingBtn, nextBtn, prevBtn, selectBtn, buyBtn, backBtn, priceTag})
        EXPECT_FALSE(g->activeSelf()) << g->name;
    EXPECT_TRUE(okBtn->activeSelf());
    EXPECT_TRUE(cs->settingOpen);
    // Each bus has its own paint and tyre button groups, and only those at the current index may
    // show; with Bus stored as 2 that is bus 3.
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(cs->busTextBtns[b]->activeSelf(), b == 2);
        EXPECT_EQ(cs->busesTyres[b]->activeSelf(), b == 2);
    }
    frames(3);
    EXPECT_FALSE(selectBtn->activeSelf());  // the display waits while the shop is open

    carSelection::busIndex = 3;  // as if on bus 4, owned
    prefs().setInt("Bus4", 1);
    // Closing must work out the arrows from the current index, not bring back those from before
    // the shop opened: at index 3 there is no next. The arrows and the back button return at once,
    // while select is checked after a display frame.
    cs->closeBusSetting();
    EXPECT_FALSE(nextBtn->activeSelf());
    EXPECT_TRUE(prevBtn->activeSelf());
    EXPECT_TRUE(backBtn->activeSelf());
    EXPECT_FALSE(okBtn->activeSelf());
    EXPECT_FALSE(tyresImg->activeSelf());
    EXPECT_FALSE(textureImg->activeSelf());
    frames(1);
    EXPECT_TRUE(selectBtn->activeSelf());
}

}  // namespace
}  // namespace frontend_test

// The garage: browsing, buying and outfitting buses, and its paint and tyre shop.
#pragma once
#include <array>

#include "game/frontend/Outfit.h"
#include "game/shared/Common.h"

namespace game {

class carSelection : public Component {
public:
    inline static carSelection* instance = nullptr;
    inline static int busIndex = 0;  // the current bus, 0 … 3

    // Scene values. Lists indexed by bus index, or per bus n = 1 … 4 in the named fields.
    std::vector<GameObject*> buses;  // display models
    std::vector<GameObject*> bus1doors, bus2doors, bus3doors, bus4doors;
    GameObject* cam = nullptr;
    GameObject* busSettingBtn = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* previousBtn = nullptr;
    GameObject* selectBtn = nullptr;
    GameObject* OkBtn = nullptr;
    GameObject* purchaseBtn = nullptr;
    GameObject* tyresImg = nullptr;
    GameObject* textureImg = nullptr;
    GameObject* backBtn = nullptr;
    GameObject* purchaseTxtBtn = nullptr;
    std::vector<GameObject*> busTextBtns;  // paint buttons, one group per bus
    engine::UIText* coinsTxt = nullptr;
    engine::UIText* purchaseTxt = nullptr;
    std::vector<GameObject*> busesText;               // body models: their renderer's material is the paint
    MaterialList bus1Mat, bus2Mat, bus3Mat, bus4Mat;  // schemes 1, 2, 3
    std::vector<GameObject*> Bus1TLock, bus2TLock, bus3TLock, bus4TLock;  // schemes 2, 3
    std::vector<GameObject*> bus1Tyres, bus2Tyres, bus3Tyres, bus4Tyres;
    std::vector<GameObject*> tyresLock1, tyresLock2, tyresLock3, tyresLock4;  // sets 2, 3
    std::vector<GameObject*> busesTyres;                                      // tyre buttons, one group per bus
    MaterialList tyresMat;                                                    // sets 1, 2, 3
    bool isSelect = false;
    bool settingOpen = false;  // the shop is open: the per-frame display waits
    int scores = 0;
    GameObject* enoughCoinpannel = nullptr;
    GameObject* DummyPlaybtn = nullptr;
    inline static bool active = false;  // the player left the garage with its back button
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        instance = nullptr;
        busIndex = 0;
        active = false;
    }
    bool settingbtnbool = false;
    int bus1textureIndex = 0, bus2textureIndex = 0, bus3textureIndex = 0, bus4textureIndex = 0;
    int bus1tyreIndex = 0, bus2tyreIndex = 0, bus3tyreIndex = 0, bus4tyreIndex = 0;

    // The price a refused purchase was for turns red a while, so the reason stays readable after
    // the notice's flash: [bus index][scheme or tyre set 1 … 3 less one]; the bus's own price
    // is purchaseTxt.
    std::array<std::array<engine::UIText*, 3>, 4> paintPriceTxts{}, tyrePriceTxts{};
    double priceWarnSeconds = 2.0;
    glm::vec4 priceWarnColor{1.0f, 0.32f, 0.26f, 1.0f};

    static constexpr int kPaintPrice2 = 50;
    static constexpr int kPaintPrice3 = 100;
    static constexpr int kTyrePrice2 = 100;
    static constexpr int kTyrePrice3 = 500;
    // Price of bus index 1 … 3; bus 1 is free.
    static int busPrice(int index);
    // Bus 1 always; the others when their key holds 1.
    bool owns(int index) const;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    void next();
    void previous();
    void select();
    void back();
    void purchaseBus();
    void checkbuses_Cond();
    void unlockTextures();
    void unlockTyres();
    // The shortfall notice; the caller starts it.
    Routine lessCoins();

    // The shop
    void busSetting();
    void closeBusSetting();
    void bus1Text1() { paintButton(1, 1); }
    void bus1Text2() { paintButton(1, 2); }
    void bus1Text3() { paintButton(1, 3); }
    void bus2Text1() { paintButton(2, 1); }
    void bus2Text2() { paintButton(2, 2); }
    void bus2Text3() { paintButton(2, 3); }
    void bus3Text1() { paintButton(3, 1); }
    void bus3Text2() { paintButton(3, 2); }
    void bus3Text3() { paintButton(3, 3); }
    void bus4Text1() { paintButton(4, 1); }
    void bus4Text2() { paintButton(4, 2); }
    void bus4Text3() { paintButton(4, 3); }
    void selectTyre1();
    void selectTyre2() { tyreButton(2, kTyrePrice2); }
    void selectTyre3() { tyreButton(3, kTyrePrice3); }

    // Putting scheme k / tyre set k (1 … 3) on the display model of bus n (1 … 4).
    void putPaint(int n, int k);
    void putTyres(int n, int k);

private:
    void paintButton(int n, int k);
    void tyreButton(int k, int price);
    void showBus();
    void pay(int price);
    void warnPrice(engine::UIText* price);
    void restorePrices();
    void endShortfallNotice();
    struct WarnedPrice {
        engine::UIText* text;
        glm::vec4 ink;
        double until;
    };
    std::vector<WarnedPrice> warned_;
    const std::vector<GameObject*>& doors(int n) const;
    const MaterialList& paints(int n) const;
    const std::vector<GameObject*>& tyres(int n) const;
    const std::vector<GameObject*>& paintLocks(int n) const;
    const std::vector<GameObject*>& tyreLocks(int n) const;
};

}  // namespace game

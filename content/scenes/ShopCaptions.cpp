/*
 * Reads the saved paint and tyre choices and what is owned on each update, then brings the shop
 * items' captions and padlocks into line. No copy of the keys is kept, so a purchase shows at the
 * next update.
 */
#include "content/scenes/ShopCaptions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Translate.h"
#include "game/shared/SavedKeys.h"

namespace content {

namespace keys = game::keys;

namespace {

// A stored choice out of 1 … 3 means the first, as the loader reads it.
int chosen(int v) { return v >= 1 && v <= 3 ? v : 1; }

void show(ShopCaptions::Item& item, bool owned, bool fitted) {
    const char* s = ShopCaptions::state(owned, fitted);
    const std::string& want = s ? std::string(s) : item.price;
    if (item.caption && item.caption->text != want) item.caption->text = want;
    if (item.lock && item.lock->activeSelf() == owned) item.lock->setActive(!owned);
}

}  // namespace

const char* ShopCaptions::state(bool owned, bool fitted) {
    if (fitted) return engine::N_("Fitted");
    if (owned) return engine::N_("Owned");
    return nullptr;
}

void ShopCaptions::update() {
    auto& p = prefs();
    const int tyre = chosen(p.getInt(keys::Tyre));
    // The arrays hold four buses, so kBusCount must not exceed 4.
    for (int n = 1; n <= keys::kBusCount; ++n) {
        const int paint = chosen(p.getInt(keys::busPaint(n)));
        for (int k = 1; k <= 3; ++k) {
            auto b = static_cast<std::size_t>(n - 1), i = static_cast<std::size_t>(k - 1);
            bool paintOwned = k == 1 || p.getInt(keys::paintOwned(n, k)) == 1;
            show(paints[b][i], paintOwned, paint == k);
            // A tyre's key holds its own number: set 3 is owned at 3, where a paint is owned at 1.
            // Item 1 needs no key.
            bool tyreOwned = k == 1 || p.getInt(keys::tyreOwned(n, k)) == k;
            show(tyres[b][i], tyreOwned, tyre == k);
        }
    }
}

}  // namespace content

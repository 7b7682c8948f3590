// The shop's buttons say what each item is to the player: its price until bought, "Owned" after,
// "Fitted" on the one the bus wears; a padlock only on what is still for sale.
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UI.h"

namespace content {

class ShopCaptions : public engine::Component {
public:
    struct Item {
        engine::UIText* caption = nullptr;
        engine::GameObject* lock = nullptr;  // none on the free first item
        std::string price;
    };
    // [bus 0 … 3][item 0 … 2]
    std::array<std::array<Item, 3>, 4> paints{}, tyres{};
    // The word an owned or fitted item reads instead of its price; null for one still for sale.
    static const char* state(bool owned, bool fitted);
    void update() override;
};

}  // namespace content

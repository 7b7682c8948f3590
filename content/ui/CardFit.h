// A dialog card only as tall as what it shows: short while it asks, grown downwards (its top
// kept where the tall card's top is) once one of its later parts is up.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace content::ui {

class CardFit : public engine::Component {
public:
    std::vector<engine::GameObject*> grows;  // any of them shown: the tall card
    float shortHeight = 0.0f, tallHeight = 0.0f;
    void lateUpdate() override;
};

}  // namespace content::ui

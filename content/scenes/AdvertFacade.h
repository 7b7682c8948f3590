// Every scene the player can start in holds the advert facade; the first one to wake keeps it for
// the whole run and later copies remove themselves.
#pragma once
#include "engine/core/Scene.h"
#include "game/outreach/Ads_Manager.h"

namespace content {

inline void addAdvertFacade(engine::Scene& s) {
    engine::GameObject& ads = s.create("Adverts");
    ads.persistent = true;
    ads.addComponent<game::Ads_Manager>();
}

}  // namespace content

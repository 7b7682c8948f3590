/*
 * Builds the sound objects of a level from a table. Each row ties one looping sound's AudioSource
 * pointer in BusSounds to a clip maker and its mix settings, and a single pass creates the sources
 * and stores their addresses in the component. The one-shot sounds go another way: they share one
 * source, and the component receives their clips separately.
 */
#include "content/assets/BusSoundRig.h"

#include "content/assets/Sounds.h"
#include "engine/core/Scene.h"
#include "game/presentation/BusSounds.h"

namespace content {

game::BusSounds& addBusSounds(engine::Scene& s, engine::GameObject& soundRoot) {
    auto& bs = soundRoot.addComponent<game::BusSounds>();
    struct Loop {
        // A pointer to member lets the one loop below fill a different field for each row.
        engine::AudioSource* game::BusSounds::*field;
        const char* name;
        std::shared_ptr<engine::AudioClip> (*clip)();
        float volume;
        bool spatial;
        float farDistance;
    };
    const Loop loops[] = {
        {&game::BusSounds::engineSound, "EngineSound", engineLoop, 0.5f, true, 90.0f},
        {&game::BusSounds::reverseSound, "ReverseBeep", reverseBeep, 0.35f, true, 60.0f},
        {&game::BusSounds::squealSound, "TyreSqueal", tyreSqueal, 0.5f, true, 90.0f},
        {&game::BusSounds::hornSound, "Horn", horn, 0.7f, true, 150.0f},
        {&game::BusSounds::footstepSound, "Footsteps", footsteps, 0.5f, true, 40.0f},
        {&game::BusSounds::harbourSound, "Harbour", harbourAmbience, 0.6f, true, 250.0f},
        // Rain falls on the roof over the player's head, the town is all around: neither has a place.
        {&game::BusSounds::rainSound, "Rain", rainOnRoof, 0.45f, false, 0.0f},
        {&game::BusSounds::townSound, "Town", townAmbience, 0.3f, false, 0.0f},
    };
    for (const Loop& l : loops) {
        auto& src = s.create(l.name, &soundRoot).addComponent<engine::AudioSource>();
        src.clip = l.clip();
        src.loop = true;
        src.volume = l.volume;
        src.spatial = l.spatial;
        // Rows without a place carry 0 as distance; skipping it leaves the source's own default
        // alone.
        if (l.spatial) src.farDistance = l.farDistance;
        bs.*l.field = &src;
    }
    // This source gets neither clip nor loop flag here, unlike the table's.
    auto& fx = s.create("BusEffects", &soundRoot).addComponent<engine::AudioSource>();
    fx.spatial = true;
    fx.farDistance = 120.0f;
    bs.effectSound = &fx;
    bs.brakeHissClip = brakeHiss();
    bs.doorClip = doorOpen();
    bs.chimeClip = doorChime();
    bs.crashClip = crashThud();
    bs.splashClip = waterSplash();
    bs.tickClip = indicatorTick();
    return bs;
}

}  // namespace content

/*
 * Reads and writes number settings in the preferences store and tells whether a key is one the
 * game uses. Percentages are stored one higher than their value, so storePercent() and
 * storedPercent() must be used as a pair.
 */
#include "game/shared/SavedKeys.h"

#include "engine/prefs/PrefsStore.h"

#include <set>

namespace game::keys {

int busIndex(const engine::PrefsStore& prefs) { return clampIndex(prefs.getInt(Bus), kBusCount); }

// The shift lets a stored 0 mean "nothing saved": 0 percent is kept as 1 and 100 as 101. Values
// outside lo to hi also come back empty.
std::optional<int> storedPercent(const engine::PrefsStore& prefs, const char* key, int lo, int hi) {
    int v = prefs.getInt(key);
    if (v < 1 || v - 1 < lo || v - 1 > hi) return std::nullopt;
    return v - 1;
}

void storePercent(engine::PrefsStore& prefs, const char* key, int percent) { prefs.setInt(key, percent + 1); }

}  // namespace game::keys

namespace game::keys {

bool isKnown(const std::string& key) {
    static const std::set<std::string> all = [] {
        std::set<std::string> k = {Coins,         Bus,           Tyre,         tyreB1,     SoundOn,       SoundOff,
                                   Tilt,          Btn,           Wheel,        Mode,       Quality,       FrameCap,
                                   MusicVolume,   EffectsVolume, SteerButtons, SteerWheel, SteerTilt,     TiltDeadZone,
                                   ChaseDistance, Units,         MapView,      Language,   startGamechck, interact};
        // The same count as levels::kCount, written out here, so the two must change together.
        for (int n = 1; n <= 20; ++n) k.insert(level(n));
        for (int b = 1; b <= kBusCount; ++b) {
            k.insert(busOwned(b));
            k.insert(busPaint(b));
            k.insert(textureIndex(b));
            for (int i = 1; i <= 3; ++i) {
                k.insert(paintOwned(b, i));
                k.insert(tyreOwned(b, i));
            }
        }
        return k;
    }();
    return all.count(key) != 0;
}

}  // namespace game::keys

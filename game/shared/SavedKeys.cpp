/*
 * Turns stored integers into usable values, so a missing or out-of-range one cannot reach callers.
 */
#include "game/shared/SavedKeys.h"

#include "engine/prefs/PrefsStore.h"

namespace game::keys {

int busIndex(const engine::PrefsStore& prefs) { return clampIndex(prefs.getInt(Bus), kBusCount); }

std::optional<int> storedPercent(const engine::PrefsStore& prefs, const char* key, int lo, int hi) {
    int v = prefs.getInt(key);
    // With 25 … 300, a stored 26 gives 25 and a stored 25 gives nothing. Testing v < 1 first keeps
    // v - 1 from overflowing.
    if (v < 1 || v - 1 < lo || v - 1 > hi) return std::nullopt;
    return v - 1;
}

void storePercent(engine::PrefsStore& prefs, const char* key, int percent) { prefs.setInt(key, percent + 1); }

}  // namespace game::keys

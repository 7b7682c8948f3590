#include "game/shared/SavedKeys.h"

#include "engine/prefs/PrefsStore.h"

namespace game::keys {

int busIndex(const engine::PrefsStore& prefs) { return clampIndex(prefs.getInt(Bus), kBusCount); }

}  // namespace game::keys

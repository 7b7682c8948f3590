/*
 * Resolves quality and frame cap from the saved preference when it holds a valid value, else from
 * the settings, and steps each to its next value. The cycle functions start from the resolved
 * value, not the raw saved one, so a first press moves on from what the caption shows.
 */
#include "game/services/settings/GraphicsChoice.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Translate.h"
#include "game/services/settings/Settings.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {
// A saved number is a position here plus one, so reordering would change what existing saves mean.
constexpr engine::Quality kOrder[] = {engine::Quality::Auto, engine::Quality::Low, engine::Quality::Medium,
                                      engine::Quality::High};
}  // namespace

engine::Quality chosenQuality(const engine::PrefsStore& prefs, const GameSettings& settings) {
    int saved = prefs.getInt(keys::Quality);
    if (saved >= 1 && saved <= 4) return kOrder[saved - 1];
    return engine::parseQuality(settings.quality).value_or(engine::Quality::Auto);
}

int chosenFrameCap(const engine::PrefsStore& prefs, const GameSettings& settings) {
    int saved = prefs.getInt(keys::FrameCap);
    if (saved == 30 || saved == 60) return saved;
    return settings.frameCap == 30 ? 30 : 60;
}

void cycleQuality(engine::PrefsStore& prefs, const GameSettings& settings) {
    engine::Quality now = chosenQuality(prefs, settings);
    int i = 0;
    while (kOrder[i] != now) ++i;
    // Steps and wraps in one go: High has i = 3, and (3 + 1) % 4 + 1 = 1 is Auto.
    prefs.setInt(keys::Quality, (i + 1) % 4 + 1);
}

void cycleFrameCap(engine::PrefsStore& prefs, const GameSettings& settings) {
    prefs.setInt(keys::FrameCap, chosenFrameCap(prefs, settings) == 60 ? 30 : 60);
}

std::string qualityCaption(const engine::PrefsStore& prefs, const GameSettings& settings) {
    using engine::N_;
    // Indexed by the enumerator's value, not through kOrder, so the names must follow the
    // declaration order of engine::Quality.
    static const char* kNames[] = {N_("Auto"), N_("Low"), N_("Medium"), N_("High")};
    engine::Quality q = chosenQuality(prefs, settings);
    return engine::trf("Graphics: {1}", {engine::tr(kNames[static_cast<int>(q)])});
}

std::string frameCapCaption(const engine::PrefsStore& prefs, const GameSettings& settings) {
    return engine::trf("Frame cap: {1}", {std::to_string(chosenFrameCap(prefs, settings))});
}

}  // namespace game

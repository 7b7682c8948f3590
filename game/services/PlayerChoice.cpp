/*
 * Turns saved percentages into the factors the game uses, and back, and picks the language. Each
 * volume or steering value has a Range with its key, limits and fallback setting, which chosen()
 * and choose() share, so reading and saving keep the same bounds. The language comes from the
 * saved number or, failing that, from the environment through systemLanguage(), which takes its
 * values as parameters and reads no globals.
 */
#include "game/services/PlayerChoice.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/services/Settings.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {

struct Range {
    const char* key;
    int lo, hi;  // percent
    double GameSettings::*fallback;
};

constexpr Range kMusic{keys::MusicVolume, 0, 100, &GameSettings::musicVolume};
constexpr Range kEffects{keys::EffectsVolume, 0, 100, &GameSettings::effectsVolume};
constexpr Range kDeadZone{keys::TiltDeadZone, 0, 50, &GameSettings::tiltDeadZone};
// Indexed by SteerSource, so the order must follow that enum.
constexpr Range kSteer[] = {{keys::SteerButtons, 25, 300, &GameSettings::steerSensitivityButtons},
                            {keys::SteerWheel, 25, 300, &GameSettings::steerSensitivityWheel},
                            {keys::SteerTilt, 25, 300, &GameSettings::steerSensitivityTilt}};

float chosen(const engine::PrefsStore& prefs, const GameSettings& settings, const Range& r) {
    if (auto p = keys::storedPercent(prefs, r.key, r.lo, r.hi)) return float(*p) / 100.0f;
    // A settings file passes its own checks, but a hand-made GameSettings may not.
    return std::clamp(float(settings.*r.fallback), float(r.lo) / 100.0f, float(r.hi) / 100.0f);
}

void choose(engine::PrefsStore& prefs, const Range& r, float value) {
    // NaN and infinities have no usable rounding, so they become the lower limit. A finite 0.456
    // is saved as 46.
    float v = std::isfinite(value) ? value : float(r.lo) / 100.0f;
    keys::storePercent(prefs, r.key, std::clamp(int(std::lround(v * 100.0f)), r.lo, r.hi));
}

const Range& steer(SteerSource s) { return kSteer[static_cast<int>(s)]; }

}  // namespace

float chosenMusicVolume(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kMusic); }
float chosenEffectsVolume(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kEffects); }
float chosenSteerSensitivity(const engine::PrefsStore& p, const GameSettings& s, SteerSource src) {
    return chosen(p, s, steer(src));
}
float chosenTiltDeadZone(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kDeadZone); }

void chooseMusicVolume(engine::PrefsStore& p, float v) { choose(p, kMusic, v); }
void chooseEffectsVolume(engine::PrefsStore& p, float v) { choose(p, kEffects, v); }
void chooseSteerSensitivity(engine::PrefsStore& p, SteerSource src, float v) { choose(p, steer(src), v); }
void chooseTiltDeadZone(engine::PrefsStore& p, float v) { choose(p, kDeadZone, v); }

namespace {
// "de_DE.UTF-8", "fr", "en_GB@euro": the letters before any '_', '.' or '@'.
std::optional<Language> fromLocale(std::string_view name) {
    // Also cuts at a hyphen, so "de-AT" gives "de"; a name with no separator is taken whole.
    std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "en") return Language::English;
    if (code == "de") return Language::German;
    if (code == "fr") return Language::French;
    return std::nullopt;
}
bool set(const char* v) { return v && *v; }
}  // namespace

Language systemLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    // The first one set wins even if its language is unknown: "es" in lcAll with "de" in lang
    // gives English, unless LANGUAGE names a known one.
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : nullptr;
    // The C locale means no translation at all, whatever LANGUAGE says.
    std::string_view base = locale ? locale : "C";
    // The last test is for a prefix, so "C.UTF-8" counts as plain too.
    bool plain = base == "C" || base == "POSIX" || base.rfind("C.", 0) == 0;
    if (set(language) && !plain) {
        std::string_view list = language;
        while (!list.empty()) {
            std::size_t colon = list.find(':');
            // For "es:de:fr", "es" is unknown and dropped, then "de" is returned. The last entry
            // has no colon, so it is taken whole and the list becomes empty.
            if (auto l = fromLocale(list.substr(0, colon))) return *l;
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    return fromLocale(base).value_or(Language::English);
}

Language chosenLanguage(const engine::PrefsStore& prefs) {
    int v = prefs.getInt(keys::Language);
    // Any number outside the enum counts as no choice, so the cast never yields an unnamed
    // language.
    if (v >= 1 && v <= 3) return static_cast<Language>(v);
    return systemLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                          std::getenv("LANG"));
}

void chooseLanguage(engine::PrefsStore& prefs, Language l) { prefs.setInt(keys::Language, static_cast<int>(l)); }

std::string_view languageCode(Language l) {
    switch (l) {
        case Language::German: return "de";
        case Language::French: return "fr";
        default: return "en";
    }
}

}  // namespace game

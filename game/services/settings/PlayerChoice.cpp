/*
 * Volumes, sensitivities, dead zone and camera distance share one path: a Range names the
 * preference key, the percent limits and the settings field to fall back on, and chosen() and
 * choose() work from it. Units and language are saved as small numbers counted from 1 instead. The
 * language shown goes from the saved choice to the environment's locale and then to English.
 */
#include "game/services/settings/PlayerChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/prefs/PrefsStore.h"
#include "game/services/settings/Settings.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {

// The limits hold for saved percentages and for the fallback alike. A null fallback means the
// settings have no such field, and 1.0 is used.
struct Range {
    const char* key;
    int lo, hi;  // percent
    double GameSettings::*fallback;
};

constexpr Range kMusic{keys::MusicVolume, 0, 100, &GameSettings::musicVolume};
constexpr Range kEffects{keys::EffectsVolume, 0, 100, &GameSettings::effectsVolume};
constexpr Range kDeadZone{keys::TiltDeadZone, 0, 50, &GameSettings::tiltDeadZone};
constexpr Range kChase{keys::ChaseDistance, 50, 200, nullptr};
constexpr Range kSteer[] = {{keys::SteerButtons, 25, 300, &GameSettings::steerSensitivityButtons},
                            {keys::SteerWheel, 25, 300, &GameSettings::steerSensitivityWheel},
                            {keys::SteerTilt, 25, 300, &GameSettings::steerSensitivityTilt}};

// A saved percentage wins, so 75 comes back as 0.75. Without one the settings field is clamped to
// the same limits: a steering sensitivity of 5.0 becomes 3.0.
float chosen(const engine::PrefsStore& prefs, const GameSettings& settings, const Range& r) {
    if (auto p = keys::storedPercent(prefs, r.key, r.lo, r.hi)) return float(*p) / 100.0f;
    if (!r.fallback) return 1.0f;
    // A settings file passes its own checks, but a hand-made GameSettings may not.
    return std::clamp(float(settings.*r.fallback), float(r.lo) / 100.0f, float(r.hi) / 100.0f);
}

void choose(engine::PrefsStore& prefs, const Range& r, float value) {
    // lround has no defined result for NaN or infinity, so those are replaced by the low end of
    // the range first.
    float v = std::isfinite(value) ? value : float(r.lo) / 100.0f;
    // Rounds to the nearest percent before clamping: 0.746 is saved as 75, and a sensitivity of 4
    // gives 400 and is saved as 300.
    keys::storePercent(prefs, r.key, std::clamp(int(std::lround(v * 100.0f)), r.lo, r.hi));
}

// Relies on the rows of kSteer standing in the order of SteerSource.
const Range& steer(SteerSource s) { return kSteer[static_cast<int>(s)]; }

// Stored as their number from 1, so 0 (never chosen) is the default.
constexpr const char* kLanguages[] = {"en", "de", "fr"};

}  // namespace

float chosenMusicVolume(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kMusic); }
float chosenEffectsVolume(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kEffects); }
float chosenSteerSensitivity(const engine::PrefsStore& p, const GameSettings& s, SteerSource src) {
    return chosen(p, s, steer(src));
}
float chosenTiltDeadZone(const engine::PrefsStore& p, const GameSettings& s) { return chosen(p, s, kDeadZone); }

// The default GameSettings only fills the parameter; kChase has no fallback field, so nothing is
// read from it.
float chosenChaseDistance(const engine::PrefsStore& p) { return chosen(p, GameSettings{}, kChase); }
void chooseChaseDistance(engine::PrefsStore& p, float v) { choose(p, kChase, v); }

SpeedUnits chosenUnits(const engine::PrefsStore& p) {
    return p.getInt(keys::Units) == 2 ? SpeedUnits::Mph : SpeedUnits::Kmh;
}
void chooseUnits(engine::PrefsStore& p, SpeedUnits u) { p.setInt(keys::Units, u == SpeedUnits::Mph ? 2 : 1); }
const char* unitsCaption(SpeedUnits u) { return u == SpeedUnits::Mph ? "mph" : "km/h"; }

std::string chosenLanguage(const engine::PrefsStore& p) {
    int v = p.getInt(keys::Language);
    return v >= 1 && v <= 3 ? kLanguages[v - 1] : "";
}
void chooseLanguage(engine::PrefsStore& p, std::string_view code) {
    // Stays 0 when no code matches, which chosenLanguage() turns back into "".
    int v = 0;
    for (int i = 0; i < 3; ++i)
        if (code == kLanguages[i]) v = i + 1;
    p.setInt(keys::Language, v);
}

namespace {
// "de_DE.UTF-8", "fr", "en_GB@euro": the letters before any '_', '.' or '@'.
std::string fromLocale(std::string_view name) {
    // Cuts at '-' as well, so "de-AT" gives "de". With no separator, npos makes substr take the
    // whole name.
    std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    for (const char* l : kLanguages)
        if (code == l) return l;
    return "";
}
bool isSet(const char* v) { return v && *v; }
}  // namespace

std::string systemLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    // An empty variable counts as unset, so an empty LC_ALL lets LC_MESSAGES decide. With none
    // set, "C" skips LANGUAGE and ends as "en".
    const char* locale = isSet(lcAll) ? lcAll : isSet(lcMessages) ? lcMessages : isSet(lang) ? lang : "C";
    // The C locale means no translation at all, whatever LANGUAGE says.
    std::string_view base = locale;
    // rfind at position 0 is a prefix test, so "C.UTF-8" is plain too.
    bool plain = base == "C" || base == "POSIX" || base.rfind("C.", 0) == 0;
    if (isSet(language) && !plain) {
        std::string_view list = language;
        while (!list.empty()) {
            std::size_t colon = list.find(':');
            // Unknown languages are passed over: "nl:fr:de" gives "fr".
            if (std::string l = fromLocale(list.substr(0, colon)); !l.empty()) return l;
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    std::string l = fromLocale(base);
    return l.empty() ? "en" : l;
}

std::string shownLanguage(const engine::PrefsStore& p) {
    std::string chosen = chosenLanguage(p);
    if (!chosen.empty()) return chosen;
    return systemLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                          std::getenv("LANG"));
}

void chooseMusicVolume(engine::PrefsStore& p, float v) { choose(p, kMusic, v); }
void chooseEffectsVolume(engine::PrefsStore& p, float v) { choose(p, kEffects, v); }
void chooseSteerSensitivity(engine::PrefsStore& p, SteerSource src, float v) { choose(p, steer(src), v); }
void chooseTiltDeadZone(engine::PrefsStore& p, float v) { choose(p, kDeadZone, v); }

}  // namespace game

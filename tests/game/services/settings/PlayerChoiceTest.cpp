// The sound and steering choices read back from saved keys: in range as saved, anything else the
// settings file's value; choosing clamps to the range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/PrefsStore.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/services/settings/Settings.h"
#include "game/shared/SavedKeys.h"

namespace {

using game::SteerSource;

// Checks how the player's choices are stored as integers and read back, with the settings file's
// value or a default taking over when the stored number makes no sense. Fractions are saved as a
// percentage plus one, which leaves 0 free to mean that nothing was chosen. Tables write raw
// numbers straight into the store to try the reading side, and the choose functions are then
// followed by their chosen counterparts to try both together. Units and language share the same
// reading rule but are small codes, not percentages.
TEST(PlayerChoiceTest, SavedValuesInRangeWinAndTheRestMeanTheSettingsFilesValue) {
    game::GameSettings set;
    set.effectsVolume = 0.8;
    set.tiltDeadZone = 0.1;
    set.steerSensitivityWheel = 1.5;
    struct Case {
        const char* key;
        int stored;  // 0 never set; else percent + 1
        float want;
    };
    // The numbers sit on both sides of each range's edge. For the volume, 101 means 100 % and is
    // kept, while 102 means 101 % and falls back to 0.8. For the wheel, 26 means 25 %, the lowest
    // allowed, and 25 means 24 %, which falls back to 1.5.
    const Case cases[] = {
        {game::keys::EffectsVolume, 0, 0.8f},      {game::keys::EffectsVolume, 1, 0.0f},
        {game::keys::EffectsVolume, 101, 1.0f},    {game::keys::EffectsVolume, 102, 0.8f},
        {game::keys::EffectsVolume, -7, 0.8f},     {game::keys::TiltDeadZone, 51, 0.5f},
        {game::keys::TiltDeadZone, 52, 0.1f},      {game::keys::SteerWheel, 26, 0.25f},
        {game::keys::SteerWheel, 25, 1.5f},        {game::keys::SteerWheel, 301, 3.0f},
        {game::keys::SteerWheel, INT32_MAX, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        auto prefs = engine::PrefsStore::inMemory();
        prefs->setInt(c.key, c.stored);
        // This compares pointers, not text, so the cases have to name the key constants
        // themselves; a literal with the same spelling might not match.
        float got = c.key == game::keys::EffectsVolume  ? game::chosenEffectsVolume(*prefs, set)
                    : c.key == game::keys::TiltDeadZone ? game::chosenTiltDeadZone(*prefs, set)
                                                        : game::chosenSteerSensitivity(*prefs, set, SteerSource::Wheel);
        EXPECT_FLOAT_EQ(got, c.want);
    }
}

TEST(PlayerChoiceTest, ChoicesAreSavedClampedAndEachSteeringModeKeepsItsOwn) {
    game::GameSettings set;
    auto prefs = engine::PrefsStore::inMemory();
    game::chooseMusicVolume(*prefs, 1.7f);
    game::chooseEffectsVolume(*prefs, std::numeric_limits<float>::quiet_NaN());
    // Below the lowest sensitivity, so it is saved as 0.25, unlike a stored value out of range,
    // which is ignored on reading.
    game::chooseSteerSensitivity(*prefs, SteerSource::Tilt, 0.1f);
    game::chooseSteerSensitivity(*prefs, SteerSource::Buttons, 2.0f);
    game::chooseTiltDeadZone(*prefs, 0.0f);
    EXPECT_FLOAT_EQ(game::chosenMusicVolume(*prefs, set), 1.0f);
    EXPECT_FLOAT_EQ(game::chosenEffectsVolume(*prefs, set), 0.0f) << "nonsense saves as silence, never a crash";
    EXPECT_FLOAT_EQ(game::chosenSteerSensitivity(*prefs, set, SteerSource::Tilt), 0.25f);
    EXPECT_FLOAT_EQ(game::chosenSteerSensitivity(*prefs, set, SteerSource::Buttons), 2.0f);
    // The wheel was never chosen, so it still gives the settings' value although tilt and buttons
    // have both been saved.
    EXPECT_FLOAT_EQ(game::chosenSteerSensitivity(*prefs, set, SteerSource::Wheel), 1.0f);
    EXPECT_FLOAT_EQ(game::chosenTiltDeadZone(*prefs, set), 0.0f) << "no dead zone is a choice, not 'never set'";
    EXPECT_EQ(prefs->getInt(game::keys::TiltDeadZone), 1);
}

TEST(PlayerChoiceTest, ChaseDistanceUnitsAndLanguageReadBackAndNonsenseMeansTheDefault) {
    struct Case {
        int stored;
        float chase;
        game::SpeedUnits units;
        const char* language;
    };
    // Each number goes under all three keys and is judged by each one's own range. 2 is a valid
    // unit and language but only 1 % as a distance, so that falls back to 1.0; 51 is a distance of
    // 50 % but no known unit or language. INT32_MIN would overflow if the 1 were taken off before
    // the range check.
    const Case cases[] = {
        {0, 1.0f, game::SpeedUnits::Kmh, ""},   {1, 1.0f, game::SpeedUnits::Kmh, "en"},
        {2, 1.0f, game::SpeedUnits::Mph, "de"}, {3, 1.0f, game::SpeedUnits::Kmh, "fr"},
        {4, 1.0f, game::SpeedUnits::Kmh, ""},   {51, 0.5f, game::SpeedUnits::Kmh, ""},
        {201, 2.0f, game::SpeedUnits::Kmh, ""}, {202, 1.0f, game::SpeedUnits::Kmh, ""},
        {-3, 1.0f, game::SpeedUnits::Kmh, ""},  {INT32_MIN, 1.0f, game::SpeedUnits::Kmh, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto prefs = engine::PrefsStore::inMemory();
        for (const char* key : {game::keys::ChaseDistance, game::keys::Units, game::keys::Language})
            prefs->setInt(key, c.stored);
        EXPECT_FLOAT_EQ(game::chosenChaseDistance(*prefs), c.chase);
        EXPECT_EQ(game::chosenUnits(*prefs), c.units);
        EXPECT_EQ(game::chosenLanguage(*prefs), c.language);
    }

    auto prefs = engine::PrefsStore::inMemory();
    game::chooseChaseDistance(*prefs, 9.0f);
    game::chooseUnits(*prefs, game::SpeedUnits::Mph);
    game::chooseLanguage(*prefs, "fr");
    // 9.0 is clamped to the farthest distance, 2.0, when it is chosen.
    EXPECT_FLOAT_EQ(game::chosenChaseDistance(*prefs), 2.0f);
    EXPECT_EQ(game::chosenUnits(*prefs), game::SpeedUnits::Mph);
    EXPECT_EQ(game::chosenLanguage(*prefs), "fr");
    // An unknown code replaces the saved "fr"; it does not leave the earlier choice in place.
    game::chooseLanguage(*prefs, "xx");
    EXPECT_EQ(game::chosenLanguage(*prefs), "") << "an unknown code follows the system again";
}

}  // namespace

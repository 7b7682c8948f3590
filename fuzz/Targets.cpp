/*
 * Fuzz targets: each function takes arbitrary bytes, feeds them to one parser or store, and checks
 * a property that must hold for every input. Rejecting the input is a normal outcome, though most
 * targets then check the error given. A broken property goes to fault, which aborts, so the fuzzer
 * sees a crash and keeps the input. Only prefsFile touches the disk, through a scratch folder that
 * its runs share and that it empties first.
 */
#include "fuzz/Targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PrefsStore.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/services/settings/Settings.h"
#include "game/services/settings/SettingsFile.h"
#include "game/services/text/Translations.h"
#include "game/shared/SavedKeys.h"

namespace fuzz {

namespace {
// A view on the fuzzer's own buffer, with no terminating zero; targets whose parser wants a string
// copy it first.
std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    // Abort skips static destructors, so after a fault the scratch folder stays on disk with the
    // file that caused it.
    std::abort();
}

// One folder per process, on a memory filesystem when there is one: the store syncs every commit.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::error_code ec;
        // With an error code, a missing /dev/shm just reads as false instead of throwing, and the
        // temporary directory is used.
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's files.
        dir = base / ("qv-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::filesystem::path& scratch() {
    // Made on the first call and removed at normal exit, so targets that never ask for it create
    // no folder.
    static const Scratch s;
    return s.dir;
}
}  // namespace

void levelFile(const std::uint8_t* data, std::size_t size) {
    content::LevelLoad load = content::loadLevelText(text(data, size), "fuzz.toml");
    // A level that loads must also stand being used: the results are dropped, as only a crash in
    // computing them matters. For a rejected one, rfind from position 0 is a starts-with test, so
    // the name must come first in the message.
    if (load) {
        const content::LevelFile& L = *load.level;
        (void)L.minimumTime();
        (void)L.routeRoad().line.at(L.startAt);
    } else if (load.error.rfind("fuzz.toml:", 0) != 0) {
        fault("level error does not name the file: " + load.error);
    }
}

void settingsFile(const std::uint8_t* data, std::size_t size) {
    game::SettingsLoad load = game::parseSettings(text(data, size), "fuzz.toml");
    // Messages are checked whether or not the settings were otherwise usable.
    for (const std::string& m : load.messages)
        if (m.rfind("fuzz.toml", 0) != 0) fault("settings message does not name the file: " + m);
}

// A round trip: a script that parses is played through a recorder, and the recording must parse in
// turn.
void inputScript(const std::uint8_t* data, std::size_t size) {
    engine::ScriptParse parsed = engine::parseInputScript(std::string(text(data, size)), "fuzz.txt");
    if (!parsed.error.empty()) return;
    std::ostringstream recorded;
    {
        // The recorder lives in its own block, so it is gone, and anything it writes on the way
        // out is in the stream, before the text is read.
        engine::RecordingInput rec(std::make_unique<engine::ScriptedInput>(std::move(parsed.events)), recorded);
        engine::Input in;
        engine::Time t;
        // Single steps, then a jump to 60 and one to the largest 64-bit frame, so events that fall
        // between polled frames and those at the far end come up too.
        for (std::uint64_t f : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(2), std::uint64_t(60),
                                std::numeric_limits<std::uint64_t>::max()}) {
            t.frameCount = f;
            in.beginFrame();
            rec.poll(in, t);
        }
    }
    // What the recorder writes, the replay must read.
    engine::ScriptParse again = engine::parseInputScript(recorded.str(), "record.txt");
    if (!again.error.empty()) fault("a recording does not replay: " + again.error + "\n" + recorded.str());
}

void prefsFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = scratch();
    std::error_code ec;
    // Anything an earlier run left beside the database goes as well, so a result depends on this
    // input alone.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    std::filesystem::path db = dir / "prefs.db";
    {
        // The block closes the stream, which puts the bytes on disk before the store opens the
        // file.
        std::ofstream f(db, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Either the store saves, or it leaves the file exactly as it found it and says why.
    std::size_t kept = 0;
    {
        auto s = engine::PrefsStore::open(db);
        s->setInt("Coins", engine::saturatingAdd(s->getInt("Coins"), 50, 0, INT32_MAX));
        // Refusing to save is allowed for a damaged file, but only with a reason and with the
        // bytes on disk identical to the input. The reopening checks below apply only after a
        // successful save.
        if (!s->commit()) {
            if (s->problem().empty()) fault("a failed save without a reason");
            std::ifstream f(db, std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            if (now != text(data, size)) fault("a file that cannot be saved to was changed: " + s->problem());
            return;
        }
        // Counted after the commit; the block then destroys the store, so the second open starts
        // from the file and not beside a live one.
        kept = s->values().size();
    }
    auto again = engine::PrefsStore::open(db);
    if (!again->openReport().empty()) fault("the store did not open cleanly after a save: " + again->openReport());
    // Only the count is compared: 3 values then 2 is a fault, 3 then 4 is not.
    if (again->values().size() < kept)
        fault("values were lost between two opens: " + std::to_string(kept) + " then " +
              std::to_string(again->values().size()));
}

void catalogue(const std::uint8_t* data, std::size_t size) {
    game::Catalogue::Load load = game::Catalogue::parse(std::string(text(data, size)), "fuzz.mo");
    if (!load.catalogue) {
        if (load.error.rfind("fuzz.mo: ", 0) != 0) fault("catalogue error does not name the file: " + load.error);
        return;
    }
    // Every listed text must have both sides filled and be found by its own key, so listing and
    // lookup agree.
    for (const auto& [from, to] : load.catalogue->texts())
        if (from.empty() || to.empty() || !load.catalogue->find(from)) fault("a catalogue text cannot be found");
}

void storedChoices(const std::uint8_t* data, std::size_t size) {
    namespace keys = game::keys;
    // The order is the input format: each key takes the next four bytes, 52 for all 13. Reordering
    // or inserting keys changes what saved inputs mean.
    static const char* const kKeys[] = {keys::MusicVolume, keys::EffectsVolume, keys::SteerButtons,  keys::SteerWheel,
                                        keys::SteerTilt,   keys::TiltDeadZone,  keys::ChaseDistance, keys::Units,
                                        keys::MapView,     keys::Language,      keys::Bus,           keys::Quality,
                                        keys::FrameCap};
    auto prefs = engine::PrefsStore::inMemory();
    std::size_t at = 0;
    for (const char* k : kKeys) {
        // A short input leaves the later keys unset, which tests their absence too: 10 bytes set
        // two keys, and the last two bytes go to the language part.
        if (at + 4 > size) break;
        // Low byte first, whatever the machine: 1, 0, 0, 0 is 1 and four bytes of 255 become -1.
        // Widening before the shift keeps the top byte out of the sign bit of an int.
        std::uint32_t v = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                          std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24;
        prefs->setInt(k, static_cast<std::int32_t>(v));
        at += 4;
    }
    game::GameSettings settings;
    auto within = [](float v, float lo, float hi, const char* what) {
        // Written as a negated range so that NaN, for which both comparisons are false, is a fault
        // as well.
        if (!(v >= lo && v <= hi)) fault(std::string(what) + " out of range: " + std::to_string(v));
    };
    within(game::chosenMusicVolume(*prefs, settings), 0, 1, "music volume");
    within(game::chosenEffectsVolume(*prefs, settings), 0, 1, "effects volume");
    for (auto s : {game::SteerSource::Buttons, game::SteerSource::Wheel, game::SteerSource::Tilt})
        within(game::chosenSteerSensitivity(*prefs, settings, s), 0.25f, 3, "steering");
    within(game::chosenTiltDeadZone(*prefs, settings), 0, 0.5f, "tilt dead zone");
    within(game::chosenChaseDistance(*prefs), 0.5f, 2, "chase distance");
    auto units = game::chosenUnits(*prefs);
    if (units != game::SpeedUnits::Kmh && units != game::SpeedUnits::Mph) fault("units out of range");
    std::string lang = game::chosenLanguage(*prefs);
    if (lang != "" && lang != "en" && lang != "de" && lang != "fr") fault("language out of range: " + lang);
    int bus = keys::busIndex(*prefs);
    if (bus < 0 || bus >= keys::kBusCount) fault("bus index out of range");
    // The rest of the bytes as the environment's language settings.
    std::string rest(text(data, size).substr(std::min(at, size)));
    std::string parts[4];
    // Newlines split the bytes into four settings, and the fourth newline ends the reading. "de",
    // newline, "fr" fills the first two and leaves the others empty. Passed as C strings, each
    // also ends at its first zero byte.
    for (std::size_t i = 0, p = 0; i < rest.size() && p < 4; ++i) {
        if (rest[i] == '\n') ++p;
        else parts[p] += rest[i];
    }
    std::string sys = game::systemLanguage(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), parts[3].c_str());
    if (sys != "en" && sys != "de" && sys != "fr") fault("system language out of range: " + sys);
}

}  // namespace fuzz

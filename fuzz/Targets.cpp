/*
 * Feeds arbitrary bytes to the level, settings, input script and preferences readers, and aborts
 * when one breaks a promise. Rejected input is an ordinary outcome: what counts is that level and
 * settings messages name the file, that a recording parses again, and that a save either works or
 * leaves the file untouched. The three text targets parse from memory, while prefsFile works in a
 * scratch folder that it empties on each run.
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
#include "game/services/SettingsFile.h"

namespace fuzz {

namespace {
// A view over the caller's bytes, not a copy, so it must not be kept past the run.
std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborting turns a broken promise into a crash, which a fuzzer records along with its input.
[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// One folder per process, on a memory filesystem when there is one: the store syncs every commit.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        // The process id keeps parallel fuzzing processes out of each other's files.
        dir = base / ("qv-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::filesystem::path& scratch() {
    // Created on the first use and removed at normal exit. An abort skips the destructor, so after
    // a fault the folder stays behind.
    static const Scratch s;
    return s.dir;
}
}  // namespace

void levelFile(const std::uint8_t* data, std::size_t size) {
    content::LevelLoad load = content::loadLevelText(text(data, size), "fuzz.toml");
    if (load) {
        // The results are thrown away: a level that loads must also survive these calls.
        const content::LevelFile& L = *load.level;
        (void)L.minimumTime();
        (void)L.routeRoad().line.at(L.startAt);
    } else if (load.error.rfind("fuzz.toml:", 0) != 0) {
        fault("level error does not name the file: " + load.error);
    }
}

void settingsFile(const std::uint8_t* data, std::size_t size) {
    game::SettingsLoad load = game::parseSettings(text(data, size), "fuzz.toml");
    for (const std::string& m : load.messages)
        if (m.rfind("fuzz.toml", 0) != 0) fault("settings message does not name the file: " + m);
}

void inputScript(const std::uint8_t* data, std::size_t size) {
    engine::ScriptParse parsed = engine::parseInputScript(std::string(text(data, size)), "fuzz.txt");
    if (!parsed.error.empty()) return;
    std::ostringstream recorded;
    {
        // The recorder lives in its own block, so it is destroyed before its output is read back.
        engine::RecordingInput rec(std::make_unique<engine::ScriptedInput>(std::move(parsed.events)), recorded);
        engine::Input in;
        engine::Time t;
        // Frame numbers rise with gaps, from neighbouring frames to the largest 64-bit value, so
        // events between the polled frames and the far end of the range are exercised as well.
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
    // Removes everything, not just prefs.db, so that nothing an earlier input left can influence
    // this one.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    std::filesystem::path db = dir / "prefs.db";
    {
        // The block closes the stream, so the bytes are written out before the store opens the
        // file.
        std::ofstream f(db, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Either the store saves, or it leaves the file exactly as it found it and says why.
    std::size_t kept = 0;
    {
        auto s = engine::PrefsStore::open(db);
        // Changes a value so that the commit has something to save, whatever the file held.
        s->setInt("Coins", engine::saturatingAdd(s->getInt("Coins"), 50, 0, INT32_MAX));
        if (!s->commit()) {
            if (s->problem().empty()) fault("a failed save without a reason");
            std::ifstream f(db, std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            // Compares byte for byte with the input, so even a harmless-looking rewrite counts as
            // a change.
            if (now != text(data, size)) fault("a file that cannot be saved to was changed: " + s->problem());
            return;
        }
        // Counted after the commit, and the block then closes this store so that the second open
        // reads from the file.
        kept = s->values().size();
    }
    auto again = engine::PrefsStore::open(db);
    if (!again->openReport().empty()) fault("the store did not open cleanly after a save: " + again->openReport());
    // Only a loss is a fault; the check compares counts, not the values themselves.
    if (again->values().size() < kept)
        fault("values were lost between two opens: " + std::to_string(kept) + " then " +
              std::to_string(again->values().size()));
}

}  // namespace fuzz

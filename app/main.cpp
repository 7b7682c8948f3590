// quorvant: opens the game window, or plays without one (--headless).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/Options.h"
#include "content/levels/LevelFile.h"
#include "content/ContentDir.h"
#include "engine/core/Log.h"
#include "qv/Version.h"

namespace {
// The running binary, so an installed or moved game finds the content it was installed with.
std::string exePath(const char* argv0) {
    // The link is followed first; if it cannot be read, argv0 is made absolute against the current
    // folder, and a null argv0 gives an empty string.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.string();
    return argv0 ? std::filesystem::absolute(argv0, ec).string() : std::string();
}
}  // namespace

// Parsing fills o and runs the checks on single options; checks between options follow, then the
// search for the content folder, then a trial load of the level, and only then does a game start.
// A refused command line returns 2, missing content or a bad level returns 1, and otherwise the
// result is that of the run itself.
int main(int argc, char** argv) {
    app::Options o;
    CLI::App cli{"Quorvant: drive the bus, serve the stops, beat the clock."};
    cli.add_flag("--headless", o.headless, "Play without a window and print what happens");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window fullscreen");
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive (headless)");
    cli.add_option("--level", o.level, "Level to play, 1 to 20, straight from the start (0: the menu, or --scene)")
        ->check(CLI::Range(0, 20));
    cli.add_option("--scene", o.scene,
                   "Scene to start in: MainMenu (the default), or a demo: Demo, DemoDrive, DemoCrash, DemoStations, "
                   "DemoTraffic");
    cli.add_option("--frames", o.frames, "Frames to run (headless), at 60 per second of game time")
        ->check(CLI::Validator(
            [](const std::string& v) -> std::string {
                long long n = 0;
                // from_chars stops at the first character it cannot use, so end must reach the end
                // of the text: "60x" and "1.5" are refused though both begin with a number. A
                // number too large for long long sets ec.
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (ec != std::errc() || end != v.data() + v.size() || n < 1)
                    return "must be a whole number of frames, 1 or more (got '" + v + "')";
                return {};
            },
            "FRAMES"));
    cli.add_option("--data-dir", o.dataDir, "Folder for saved progress and logs")
        ->check(CLI::Validator(
            [](const std::string& v) -> std::string {
                // Empty would quietly mean the player's real folder: a script's unset variable.
                if (v.empty()) return "must name a folder (got an empty path)";
                std::error_code ec;
                // A path that does not exist yet passes; only an existing path that is not a
                // folder is refused.
                if (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec))
                    return "'" + v + "' is not a folder";
                return {};
            },
            "DIR"));
    cli.add_option("--input", o.inputScript, "Per-frame input script to play (see docs/ARCHITECTURE.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "Write every input, per frame, to FILE");
    cli.add_option("--replay", o.replayFile, "Replay inputs recorded with --record")->check(CLI::ExistingFile);
    cli.add_flag("--profile", o.profile, "Headless: print the cost of each frame phase at exit");
    cli.add_option("--settings", o.settingsFile, "Settings file to use instead of the shipped one")
        ->check(CLI::ExistingFile);
    cli.add_option("--content-dir", o.contentDir,
                   "Folder with the game's levels and settings (default: installed beside the binary)");
    cli.add_option("--shot", o.shotFile,
                   "Window: save the last frame (--frames, default 60) to this PNG and quit; frames step a fixed "
                   "1/60 s and --input plays");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Window size WxH (default 1280x720)")
        ->check(CLI::Validator(
            [](const std::string& v) -> std::string {
                int w = 0, h = 0;
                // The validator parses into throwaway numbers, since an empty string is how CLI11
                // is told the value is good. The text is parsed again into o after parsing has
                // succeeded.
                return app::parseWindowSize(v, w, h) ? "" : "must be WxH, 160x90 to 7680x4320 (got '" + v + "')";
            },
            "WxH"));
    std::vector<std::string> prefTexts;
    cli.add_option("--pref", prefTexts, "Set a saved key before the first scene, KEY=VALUE (repeatable)");
    std::string quality, weather;
    cli.add_option("--quality", quality, "Graphics to save as chosen: auto, low, medium or high")
        ->check(CLI::IsMember({"auto", "low", "medium", "high"}));
    cli.add_option("--weather", weather, "Weather to save as chosen: clear, rain or snow")
        ->check(CLI::IsMember({"clear", "rain", "snow"}));
    std::string logLevel = "info";
    cli.add_option("--log-level", logLevel, "How much to report on stderr: trace, debug, info, warn or error")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error"}));
    cli.set_version_flag("--version", std::string("quorvant ") + qv::kVersion);
    // In CLI11 the help and version exceptions derive from ParseError, so they must be caught
    // before it. Otherwise --help would be reported as an error and return 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string help = cli.help();
        // back() on an empty string is undefined, hence the test for empty before it.
        if (!help.empty() && help.back() == '\n') help.pop_back();
        engine::log::tell("{}\n{}", e.what(), help);
        return 2;
    }
    // The dereference relies on parseLevel knowing each name in the option's IsMember list and the
    // "info" default, so a name added to that list must be known there too.
    engine::log::setLevel(*engine::log::parseLevel(logLevel));
    if (!windowSize.empty()) app::parseWindowSize(windowSize, o.windowWidth, o.windowHeight);
    // These stay as text until now because parsePref gives its own error. The order in o.prefs is
    // the --pref pairs as given, then quality, then weather.
    for (const auto& text : prefTexts) {
        std::pair<std::string, int> pref;
        std::string error;
        if (!app::parsePref(text, pref, error)) {
            engine::log::tell("{}", error);
            return 2;
        }
        o.prefs.push_back(pref);
    }
    // IsMember has already limited both words, so the dereferences hold only while qualityPref and
    // weatherPref know each word on those lists.
    if (!quality.empty()) o.prefs.push_back(*app::qualityPref(quality));
    if (!weather.empty()) o.prefs.push_back(*app::weatherPref(weather));
    // Options may come in any order on the command line, so conflicts between two of them are
    // tested only once all are read.
    if (!o.shotFile.empty() && o.headless) {
        engine::log::tell("--shot needs the window; it cannot be used with --headless");
        return 2;
    }
    if (!o.inputScript.empty() && !o.replayFile.empty()) {
        engine::log::tell("--input and --replay cannot be used together");
        return 2;
    }
    auto found = content::findContentDir(o.contentDir, exePath(argc > 0 ? argv[0] : nullptr));
    if (!found.dir) {
        std::string where;
        for (const auto& t : found.tried) where += "\n  " + t;
        engine::log::tell(
            "cannot find the game's content (levels/ and settings.toml); looked in:{}\n"
            "Use --content-dir DIR to say where it is.",
            where);
        return 1;
    }
    engine::log::debug("content from {}", *found.dir);
    // This comes before the level check because levelFilePath is given only a number, not the
    // folder.
    content::setContentDir(*found.dir);
    // A level that cannot load is refused here, never played as an empty world.
    if (o.level > 0) {
        // The loaded level is dropped at the end of this if; it serves only as a test, and the run
        // gets just o. Level 0 skips the test.
        if (content::LevelLoad load = content::loadLevelFile(content::levelFilePath(o.level)); !load) {
            engine::log::tell("cannot play level {}: {}", o.level, load.error);
            return 1;
        }
    }
    return o.headless ? app::runHeadless(o) : app::runWindow(o);
}

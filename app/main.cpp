// quorvant: opens the game window, or plays without one (--headless).
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options o;
    CLI::App cli{"Quorvant: drive the bus, serve the stops, beat the clock."};
    cli.add_flag("--headless", o.headless, "Play without a window and print what happens");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window fullscreen");
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive (headless)");
    cli.add_option("--level", o.level, "Level to play, 1 to 20, straight from the start (0: the menu, or --scene)")
        ->check(CLI::Range(0, 20));
    cli.add_option("--scene", o.scene, "Scene to start in: MainMenu (the window's default), Demo (headless default), DemoDrive, DemoCrash, DemoStations, DemoTraffic");
    cli.add_option("--frames", o.frames, "Frames to run (headless), at 60 per second of game time")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder for saved progress and logs");
    cli.add_option("--input", o.inputScript, "Per-frame input script to play (see docs/ARCHITECTURE.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "Write every input, per frame, to FILE");
    cli.add_option("--replay", o.replayFile, "Replay inputs recorded with --record")->check(CLI::ExistingFile);
    cli.add_flag("--profile", o.profile, "Headless: print the cost of each frame phase at exit");
    cli.add_option("--settings", o.settingsFile, "Settings file to use instead of the shipped one")
        ->check(CLI::ExistingFile);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quorvant: %s\n%s", e.what(), cli.help().c_str());
        return 2;
    }
    if (!o.inputScript.empty() && !o.replayFile.empty()) {
        std::fprintf(stderr, "quorvant: --input and --replay cannot be used together\n");
        return 2;
    }
    return o.headless ? app::runHeadless(o) : app::runWindow(o);
}

// The browser side of a windowed run: saved keys synced to IndexedDB after each frame's commit.
#pragma once
#include <memory>

namespace engine {
class AudioBackend;
class Engine;
}  // namespace engine

namespace app::web {

// Folder of the IndexedDB-backed file system the page mounts before main() runs.
inline constexpr const char* kDataDir = "/data";

// After each frame (which took `workSeconds` of CPU): once a commit has written new keys, copy
// the data folder to IndexedDB.
void afterFrame(engine::Engine& eng, double workSeconds);

// A touch screen whose short side is a phone's (or a browser that says it is on a phone).
bool phoneClass();

// Holds the canvas to `ratio` pixels per CSS px (never above the screen's), sizing it again now.
void holdCanvasRatio(float ratio);

// A still was written to the page's file system (or could not be); the page reads it from there.
void shotTaken(bool ok);

// The page's sound: the device is opened at the player's first touch, click or key (the page
// calls qv_open_audio from that event), since a browser plays nothing before one and making
// the audio context earlier only delays the first frame. What was started meanwhile then plays.
std::unique_ptr<engine::AudioBackend> audioOnFirstGesture();

// The engine the page's calls reach once the first frame has run, else null.
engine::Engine* running();

}  // namespace app::web

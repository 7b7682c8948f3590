// The browser side of a windowed run: saved keys synced to IndexedDB after each frame's commit.
#pragma once

namespace engine {
class Engine;
}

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

// The engine the page's calls reach once the first frame has run, else null.
engine::Engine* running();

}  // namespace app::web

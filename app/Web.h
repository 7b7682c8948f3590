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

// The engine the page's calls reach once the first frame has run, else null.
engine::Engine* running();

}  // namespace app::web

// Which scene plays a level and which of its ten set-ups holds it: the menu loads by it, the
// level scenes are built by it, the loader shows by it.
#pragma once

namespace game::levels {

inline constexpr int kCount = 20;
inline constexpr int kSetups = 10;  // set-ups in each level scene

struct LevelScene {
    const char* name;
    int firstLevel;  // set-up k holds level firstLevel + k - 1
};
// The suburb's levels, then the harbour's.
inline constexpr LevelScene kScenes[] = {{"Level1", 1}, {"Level3", 11}};
static_assert(sizeof kScenes / sizeof kScenes[0] * kSetups == kCount);

// The scene that plays level n, or null outside 1 … 20.
constexpr const LevelScene* sceneOf(int level) {
    if (level < 1 || level > kCount) return nullptr;
    return &kScenes[(level - 1) / kSetups];
}
// Its name: "Level1" for 1 … 10, "Level3" for 11 … 20, "" otherwise.
constexpr const char* sceneFor(int level) {
    const LevelScene* s = sceneOf(level);
    return s ? s->name : "";
}
// The set-up (1 … 10) that holds level n in its scene, or 0 outside 1 … 20.
constexpr int setupFor(int level) { return sceneOf(level) ? level - sceneOf(level)->firstLevel + 1 : 0; }

}  // namespace game::levels

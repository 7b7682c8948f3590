#include "content/scenes/LevelCards.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "content/ContentDir.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelIndex.h"
#include "content/scenes/MainMenuScene.h"
#include "content/ui/Flash.h"
#include "content/ui/Icons.h"
#include "content/ui/Palette.h"
#include "engine/core/Log.h"
#include "engine/ui/Translate.h"
#include "game/frontend/LevelSelection.h"

namespace content {

using engine::GameObject;
using engine::Scene;
using namespace ui;
namespace pal = ui::palette;

namespace {
CardTitle titleOf(const std::string& name, Town town) {
    return {name, town == Town::Harbour ? engine::N_("Harbour") : engine::N_("Suburb")};
}

// The index's line where it still matches the file, else the file itself, parsed.
CardTitle readTitle(int n, const std::optional<LevelIndex>& index) {
    std::string path = levelFilePath(n);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto& entry = index ? (*index)[static_cast<std::size_t>(n)] : std::nullopt;
    if (in && entry && entry->hash == levelFileHash(bytes)) return titleOf(entry->name, entry->town);
    LevelLoad load = in ? loadLevelText(bytes, path) : loadLevelFile(path);
    if (!load) {
        engine::log::error("{}", load.error);
        return {engine::N_("Unavailable"), engine::N_("File damaged"), true};
    }
    return titleOf(load.level->name, load.level->town);
}
}  // namespace

const CardTitle& cardTitle(int level) {
    static std::string readFrom;
    static std::array<CardTitle, 21> titles;
    if (readFrom != contentDir()) {
        std::string error;
        auto index = readLevelIndex(contentDir() + "/levels", error);
        // Without an index (a folder of levels copied by hand) the files are read: slower, same cards.
        if (!index && error.ends_with("cannot be read")) engine::log::info("level cards: {}", error);
        else if (!index) engine::log::warn("level cards: {}; reading the level files instead", error);
        for (int n = 1; n <= 20; ++n) titles[static_cast<std::size_t>(n)] = readTitle(n, index);
    }
    readFrom = contentDir();
    return titles[static_cast<std::size_t>(std::clamp(level, 0, 20))];
}

namespace {

// One level's card: the number large and always readable, its name and town under it, a tick
// once completed; a locked card wears a padlock badge and explains itself when tapped.
GameObject& levelCard(Scene& s, GameObject& root, int slot, glm::vec2 at, game::LevelSelection& ls, ui::Flash& hint) {
    int level = levelOfSlot(slot);
    glm::vec4 face = level <= 10 ? pal::plain : glm::vec4{0.12f, 0.48f, 0.50f, 1};
    const CardTitle& title = cardTitle(level);
    GameObject& b =
        // `at` is the card's corner on the reference canvas; the grid stays centred on a wider one.
        button(
            s, &root, "LevelButton" + std::to_string(slot), std::to_string(level),
            {at::top, {at.x + 114.0f - 640.0f, at.y}, {228, 124}},
            menuButton({.color = title.unavailable ? glm::vec4{0.2f, 0.22f, 0.26f, 1} : face, .fontSize = 44}),
            [&ls, &hint, level, bad = title.unavailable] {
                if (bad)
                    hint.show(engine::trf("Level {1} cannot be played: its file is damaged.", {std::to_string(level)}));
                else ls.selectLevel(level);
            });
    auto* number = b.children()[0]->getComponent<engine::RectTransform>();
    number->offset.y = -34;
    number->size = {200, 50};
    label(s, &b, "LevelName", title.name, {at::center, {0, 10}, {216, 30}}, {.fontSize = 24});
    label(s, &b, "LevelTown", title.town, {at::center, {0, 40}, {216, 28}},
          {.color = {0.72f, 0.80f, 0.92f, 1}, .fontSize = 24});
    GameObject& done = picture(s, &b, "Done", {at::topLeft, {8, 8}, {34, 34}}, {.color = pal::go, .radius = 17});
    icon(s, &done, "DoneTick", icons::check(), {at::center, {0, 0}, {22, 22}}, pal::paper);
    done.setActive(false);
    ls.doneMarks[static_cast<std::size_t>(level)] = &done;
    ls.levelButtons[static_cast<std::size_t>(level)] = &b;
    for (int i = 0; i < 3; ++i) {
        GameObject& star = icon(s, &b, "BestStar", icons::star(),
                                {at::topRight, {-62.0f + 22.0f * static_cast<float>(i), 8}, {20, 20}}, pal::gold);
        star.setActive(false);
        ls.starMarks[static_cast<std::size_t>(level)][static_cast<std::size_t>(i)] = &star;
    }
    if (slot == 1) return b;
    // Over the whole card and taking the tap, so a locked level cannot be chosen; light enough
    // that the number reads through it.
    GameObject& lock =
        rect(s, &b, "Lock", {at::center, {0, 0}, {228, 124}}, {.color = {0.03f, 0.04f, 0.08f, 0.45f}, .radius = 16});
    GameObject& badge = picture(s, &lock, "LockBadge", {at::topRight, {-6, 6}, {40, 40}},
                                {.color = {0.05f, 0.06f, 0.1f, 0.92f}, .radius = 20});
    icon(s, &badge, "Padlock", icons::lock(), {at::center, {0, 0}, {26, 26}}, pal::paper);
    int before = levelOfSlot(slot - 1);
    lock.addComponent<engine::UIButton>().onClick = [&hint, level, before] {
        hint.show(engine::trf("Level {1} opens once you complete level {2}.",
                              {std::to_string(level), std::to_string(before)}));
    };
    return lock;
}

}  // namespace

void buildLevelCards(Scene& s, game::LevelSelection& ls, GameObject& root) {
    GameObject& hint =
        picture(s, &root, "UnlockHint", {at::bottom, {0, -12}, {900, 52}}, {.color = pal::warn, .radius = 16});
    auto& flash = hint.addComponent<ui::Flash>();
    flash.text =
        &label(s, &hint, "UnlockHintText", "", {at::center, {0, 0}, {880, 44}}, {.fontSize = 24, .bold = true});
    hint.setActive(false);
    GameObject** locks[] = {nullptr,    nullptr,    &ls.lock2,  &ls.lock3,  &ls.lock4,  &ls.lock5,  &ls.lock6,
                            &ls.lock7,  &ls.lock8,  &ls.lock9,  &ls.lock10, &ls.lock11, &ls.lock12, &ls.lock13,
                            &ls.lock14, &ls.lock15, &ls.lock16, &ls.lock17, &ls.lock18, &ls.lock19, &ls.lock20};
    // Cards stand in level order, a town to two rows; the unlock order still runs by slot.
    for (int slot = 1; slot <= 20; ++slot) {
        int col = (levelOfSlot(slot) - 1) % 5, row = (levelOfSlot(slot) - 1) / 5;
        GameObject& made = levelCard(s, root, slot, {46.0f + col * 240.0f, 132.0f + row * 130.0f}, ls, flash);
        if (slot >= 2) *locks[slot] = &made;
    }
}

}  // namespace content

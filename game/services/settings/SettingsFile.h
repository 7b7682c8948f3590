// Reads the settings file (TOML). Every entry falls back to its built-in default; what was
// missing or wrong is reported as "file:line: entry: what is wrong", one message per entry.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/settings/Settings.h"

namespace game {

struct SettingsLoad {
    GameSettings settings;
    std::vector<std::string> messages;  // empty when the file was complete and sound
};

SettingsLoad loadSettings(const std::filesystem::path& file);
// `fileName` only names the source in messages.
SettingsLoad parseSettings(std::string_view text, const std::string& fileName);

}  // namespace game

// A copy of the shipped content with level 1's file broken as a player's editor might leave it.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline std::string brokenContent(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path d = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "levels");
    fs::path src = std::string(QV_SOURCE_DIR) + "/content";
    fs::copy_file(src / "settings.toml", d / "settings.toml");
    for (const auto& e : fs::directory_iterator(src / "levels"))
        if (e.path().extension() == ".toml") fs::copy_file(e.path(), d / "levels" / e.path().filename());
    std::ifstream in(src / "levels" / "01.toml");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.replace(text.find("levelTime = 70"), 14, "levelTime = inf");
    std::ofstream(d / "levels" / "01.toml") << text;
    return d.string();
}

}  // namespace testing_support

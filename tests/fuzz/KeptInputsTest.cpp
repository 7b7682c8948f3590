// Every input a fuzzer once failed on, and every shipped file it starts from, through the same calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/Targets.h"

namespace {

namespace fs = std::filesystem;
using Target = void (*)(const std::uint8_t*, std::size_t);

// A corpus ties one fuzz entry point to the folders whose files it replays. The target name serves
// only to label the count check at the end of the loop.
struct Corpus {
    const char* target;
    Target run;
    std::vector<fs::path> folders;
};

TEST(FuzzKeptInputs, ReplayWithoutAFault) {
    const fs::path src = QV_SOURCE_DIR;
    const Corpus corpora[] = {
        {"level", fuzz::levelFile, {src / "fuzz/regressions/level", src / "content/levels"}},
        {"settings", fuzz::settingsFile, {src / "fuzz/regressions/settings", src / "content"}},
        {"input_script", fuzz::inputScript, {src / "fuzz/regressions/input_script", src / "content/scripts"}},
        {"prefs", fuzz::prefsFile, {src / "fuzz/regressions/prefs", src / "tests/data"}},
        {"catalogue", fuzz::catalogue, {src / "fuzz/regressions/catalogue"}},
        {"stored_choice", fuzz::storedChoices, {src / "fuzz/regressions/stored_choice"}},
    };
    for (const Corpus& c : corpora) {
        int replayed = 0;
        for (const fs::path& folder : c.folders) {
            for (const auto& e : fs::directory_iterator(folder)) {
                // Subfolders are not descended into, and neither they nor dot files count as
                // inputs, so a folder holding nothing else adds zero to the count.
                if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
                SCOPED_TRACE(e.path().string());
                // Binary mode hands the bytes over unchanged, with no newline translation.
                std::ifstream f(e.path(), std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
                // The entry points return nothing, so there is no result to compare; an input
                // passes when the call comes back without a crash or a failed assertion.
                c.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
                ++replayed;
            }
        }
        // The count covers all of a corpus's folders together, so one empty folder goes unnoticed
        // if another yields a file.
        EXPECT_GT(replayed, 0) << c.target;
    }
}

}  // namespace

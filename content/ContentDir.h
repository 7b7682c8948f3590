// Where the shipped data files (levels, settings, input scripts) are read from at run time.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace content {

// The folder in use; the source tree's content/ until the app has found one.
const std::string& contentDir();
void setContentDir(std::string dir);

// True when dir holds the files a run needs (the level files and the settings).
bool holdsContent(const std::string& dir);

struct ContentSearch {
    std::optional<std::string> dir;  // the first place that holds the content
    std::vector<std::string> tried;  // every place looked at, in order, for the message
};

// --content-dir when given (and then only it), else <exe>/../share/quorvant, else the build tree.
ContentSearch findContentDir(const std::string& requested, const std::string& exePath,
                             const std::string& buildTree = QV_CONTENT_DIR);

}  // namespace content

// Finding the content folder: given on the command line, installed beside the binary, or the build tree.
#include "content/ContentDir.h"

#include <filesystem>
#include <system_error>

namespace content {

namespace {
std::string& current() {
    static std::string dir = QV_CONTENT_DIR;
    return dir;
}
}  // namespace

const std::string& contentDir() { return current(); }
void setContentDir(std::string dir) { current() = std::move(dir); }

bool holdsContent(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "settings.toml", ec) &&
           fs::is_regular_file(fs::path(dir) / "levels" / "01.toml", ec);
}

ContentSearch findContentDir(const std::string& requested, const std::string& exePath, const std::string& buildTree) {
    namespace fs = std::filesystem;
    ContentSearch s;
    auto consider = [&s](const fs::path& p) {
        s.tried.push_back(p.lexically_normal().string());
        if (holdsContent(p.string())) s.dir = s.tried.back();
        return s.dir.has_value();
    };
    // An explicit folder is the player's choice: falling back elsewhere would hide a typo.
    if (!requested.empty()) {
        consider(requested);
        return s;
    }
    if (!exePath.empty() && consider(fs::path(exePath).parent_path() / ".." / "share" / "quorvant")) return s;
    if (!buildTree.empty()) consider(buildTree);
    return s;
}

}  // namespace content

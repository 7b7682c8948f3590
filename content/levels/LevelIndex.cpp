/*
 * Writes and reads a TOML index that gives the name, town and hash of levels 1 to 20. For writing,
 * levelIndexText loads each level file in full and emits a line for those that load. For reading,
 * readLevelIndex passes the file's text to parseLevelIndex, which checks and decodes the entries
 * but leaves comparing a hash with a level file to its caller.
 */
#include "content/levels/LevelIndex.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

namespace content {

namespace {
// Binary mode keeps line endings as stored, so the hash covers the bytes on disk. An empty file
// gives an empty string; null means it could not be opened.
std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string levelFile(const std::string& dir, int level) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.toml", level);
    return dir + name;
}
}  // namespace

std::uint64_t levelFileHash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a: plenty to notice an edited file
    // The unsigned type matters: a signed char above 127 would extend its sign into the high bits
    // and change the hash.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string levelIndexText(const std::string& levelsDir) {
    std::string out =
        "# What the level cards show, so the menu need not parse every level file. Written from the\n"
        "# level files (QV_WRITE_LEVEL_INDEX=1 qv_tests --gtest_filter=LevelIndex.Shipped*); a line\n"
        "# whose hash no longer matches its file is ignored, and the file read instead.\n";
    for (int n = 1; n <= 20; ++n) {
        std::string path = levelFile(levelsDir, n);
        auto bytes = readAll(path);
        // The bytes parsed here are the ones hashed below, so name and hash describe the same
        // text.
        LevelLoad load = bytes ? loadLevelText(*bytes, path) : LevelLoad{};
        if (!load) continue;
        // The hash is written as a string because TOML integers are signed 64-bit and half of the
        // hash values would not fit.
        toml::table line{{"hash", std::to_string(levelFileHash(*bytes))},
                         {"town", load.level->town == Town::Harbour ? "harbour" : "suburb"},
                         {"name", load.level->name}};
        line.is_inline(true);
        char key[4];
        std::snprintf(key, sizeof key, "%02d", n);
        std::ostringstream ss;
        ss << toml::table{{key, std::move(line)}};
        out += ss.str() + "\n";
    }
    return out;
}

std::optional<LevelIndex> parseLevelIndex(std::string_view text, const std::string& source, std::string& error) {
    toml::table root;
    try {
        root = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        error = source + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return std::nullopt;
    }
    LevelIndex index;
    for (auto&& entry : root) {
        const toml::key& key = entry.first;  // named, not bound: a lambda below captures them
        const toml::node& node = entry.second;
        // The first bad entry ends the parse with no partial index, with an error such as
        // "index.toml:6: 07.town: missing or not valid".
        auto fail = [&](const char* field) {
            error = source + ":" + std::to_string(node.source().begin.line) + ": " + std::string(key.str()) + "." +
                    field + ": missing or not valid";
            return std::nullopt;
        };
        int level = 0;
        // "07" reads as 7 in base ten; the end check turns away keys such as "7a".
        auto [end, ec] = std::from_chars(key.str().data(), key.str().data() + key.str().size(), level);
        if (ec != std::errc{} || end != key.str().data() + key.str().size() || level < 1 || level > 20)
            return fail("level");
        const toml::table* t = node.as_table();
        auto name = t ? (*t)["name"].value<std::string>() : std::nullopt;
        auto town = t ? (*t)["town"].value<std::string>() : std::nullopt;
        auto hash = t ? (*t)["hash"].value<std::string>() : std::nullopt;
        std::uint64_t h = 0;
        // Parsing an empty string stops at its own end and would pass the pointer test, hence the
        // separate empty check.
        if (!hash || std::from_chars(hash->data(), hash->data() + hash->size(), h).ptr != hash->data() + hash->size() ||
            hash->empty())
            return fail("hash");
        if (!town || (*town != "suburb" && *town != "harbour")) return fail("town");
        if (!name || name->empty()) return fail("name");
        index[static_cast<std::size_t>(level)] =
            IndexEntry{*name, *town == "harbour" ? Town::Harbour : Town::Suburb, h};
    }
    return index;
}

std::optional<LevelIndex> readLevelIndex(const std::string& levelsDir, std::string& error) {
    std::string path = levelsDir + "/index.toml";
    auto text = readAll(path);
    if (!text) {
        error = path + ":0: file: cannot be read";
        return std::nullopt;
    }
    return parseLevelIndex(*text, path, error);
}

}  // namespace content

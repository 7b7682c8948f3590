// Reads the saved-key rows straight from the file's pages, for files SQLite itself cannot open:
// a damaged header, schema or interior page leaves every intact leaf cell readable.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine::pagescan {

struct Scan {
    // rowid -> (key, value) from the table's leaf cells; a log's committed pages win over the file's.
    std::map<std::int64_t, std::pair<std::string, std::int64_t>> rows;
    // rowid -> key from the key index's cells (leaf and interior).
    std::map<std::int64_t, std::string> index;
};

// `db` is the main file's bytes, `wal` its log's (may be empty).
Scan scanBytes(std::string_view db, std::string_view wal);
Scan scanFile(const std::filesystem::path& db);

}  // namespace engine::pagescan

// Saved integer keys: read from memory, made durable in SQLite at the end of each frame.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

class PrefsStore {
public:
    // Nothing touches disk: tests and throwaway runs.
    static std::unique_ptr<PrefsStore> inMemory();
    // Opens (or creates) the database. A damaged or unreadable file is renamed aside with a
    // message on stderr, and the store starts from whatever rows could still be read.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dbFile);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    std::int32_t getInt(const std::string& key) const;  // 0 when absent
    void setInt(const std::string& key, std::int32_t value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, std::int32_t>& values() const { return values_; }

    // Writes every key changed since the last successful commit in one transaction.
    // On failure the keys stay pending and the next call retries; nothing is claimed saved.
    bool commit();
    bool pending() const { return !dirty_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    // What happened at open: empty when the file was fine or new.
    const std::string& openReport() const { return openReport_; }

private:
    PrefsStore() = default;
    bool openDb(const std::filesystem::path& f, std::string& err);
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> dirty_;
    std::filesystem::path file_;
    std::string openReport_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine

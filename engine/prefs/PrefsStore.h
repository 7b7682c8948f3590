// Saved integer keys: read from memory, made durable in SQLite at the end of each frame.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

// a + b held within [lo, hi]: stored counters never wrap.
inline std::int32_t saturatingAdd(std::int32_t a, std::int64_t b, std::int32_t lo = INT32_MIN,
                                  std::int32_t hi = INT32_MAX) {
    std::int64_t sum = std::int64_t(a) + b;
    return sum < lo ? lo : sum > hi ? hi : std::int32_t(sum);
}

class PrefsStore {
public:
    // Layout version written into the file; a newer file's number is never lowered.
    static constexpr int kSchemaVersion = 1;

    // Nothing touches disk: tests and throwaway runs.
    static std::unique_ptr<PrefsStore> inMemory();
    // Opens (or creates) the database. Only a file SQLite calls corrupt or not a database is
    // replaced: its readable rows go into a new file that is in place before the old one is
    // moved aside. A full disk, a read-only folder, a locked or unopenable file is left as it
    // is; the store plays on with what it could read and keeps trying to save. `vfs` names an
    // SQLite VFS (tests inject faults through one); null is the default.
    // `knownKey` says which names a rescue may keep: a row whose name it refuses (a damaged
    // name) is set aside, never merged. Null accepts plain ASCII identifiers.
    using KeyCheck = std::function<bool(const std::string&)>;
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dbFile, const char* vfs = nullptr,
                                            KeyCheck knownKey = nullptr);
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
    // Why values cannot be saved right now ("disk full", "read-only", ...); empty while saving works.
    const std::string& problem() const { return problem_.empty() ? outerProblem_ : problem_; }
    // The line the player sees while saving fails; empty while it works.
    std::string notice() const { return problem().empty() ? std::string() : "progress cannot be saved: " + problem(); }
    // A layer beyond the file (the browser's storage) that failed to keep what was committed;
    // empty once it has.
    void setOuterProblem(std::string p) { outerProblem_ = std::move(p); }
    // Rows a rescue found under names it could not trust; kept out of the values.
    const std::map<std::string, std::int64_t>& setAside() const { return aside_; }

private:
    PrefsStore() = default;
    enum class Opened { Ok, Damaged, Unavailable };
    struct OpenResult;
    // Opens `file_` for writing into db_; rows read go to `rows` when given.
    OpenResult openDb(std::map<std::string, std::int32_t>* rows);
    void recover(std::map<std::string, std::int32_t> rows, const std::string& why);
    // Puts a complete `.rescued` file in place of the damaged one; returns where that went.
    std::string finishRecovery();
    void setProblem(std::string p, const std::string& detail);
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> dirty_;
    std::filesystem::path file_;
    std::string vfs_;
    std::string openReport_;
    std::string problem_;
    std::string outerProblem_;
    KeyCheck knownKey_;
    std::map<std::string, std::int64_t> aside_;
    // The values were read without the file's log: saving them would put older values over newer.
    bool readWithoutLog_ = false;
    int reopenWait_ = 0;
    sqlite3* db_ = nullptr;
    friend struct InvariantProbe;  // tests break the pending keys on purpose
};

}  // namespace engine

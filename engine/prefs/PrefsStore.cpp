#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;";

// Reads every row it can; a damaged page ends the scan but keeps what came before it.
void salvage(const std::filesystem::path& f, std::map<std::string, std::int32_t>& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(st, 0);
            if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER) continue;
            sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v < INT32_MIN || v > INT32_MAX) continue;
            out[reinterpret_cast<const char*>(k)] = static_cast<std::int32_t>(v);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

bool exec(sqlite3* db, const char* sql, std::string& err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        err = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

bool PrefsStore::openDb(const std::filesystem::path& f, std::string& err) {
    if (sqlite3_open_v2(f.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        err = db_ ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 100);  // a frame must not stall on a locked file: retry next frame
    if (!exec(db_, "PRAGMA journal_mode=WAL;", err) || !exec(db_, "PRAGMA synchronous=FULL;", err) ||
        !exec(db_, kSchema, err)) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) {
        err = "integrity check failed";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    std::map<std::string, std::int32_t> rows;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        err = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (k && v >= INT32_MIN && v <= INT32_MAX) rows[reinterpret_cast<const char*>(k)] = static_cast<std::int32_t>(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        err = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    values_ = std::move(rows);
    return true;
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& dbFile) {
    std::unique_ptr<PrefsStore> s(new PrefsStore());
    s->file_ = dbFile;
    std::error_code ec;
    std::filesystem::create_directories(dbFile.parent_path(), ec);
    std::string err;
    if (s->openDb(dbFile, err)) return s;

    // Damaged: keep what can be read, move the file (and its WAL) aside, start a fresh one.
    std::map<std::string, std::int32_t> rescued;
    salvage(dbFile, rescued);
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = dbFile;
    aside += ".damaged-" + std::to_string(stamp);
    std::filesystem::rename(dbFile, aside, ec);
    for (const char* sfx : {"-wal", "-shm"}) {
        std::filesystem::path side = dbFile;
        side += sfx;
        std::filesystem::path sideAside = aside;
        sideAside += sfx;
        std::error_code e2;
        if (std::filesystem::exists(side, e2)) std::filesystem::rename(side, sideAside, e2);
    }
    s->openReport_ = "saved data " + dbFile.string() + " could not be read (" + err + "); moved to " +
                     aside.string() + ", " + std::to_string(rescued.size()) + " value(s) recovered";
    std::fprintf(stderr, "quorvant: %s\n", s->openReport_.c_str());
    std::string err2;
    if (!s->openDb(dbFile, err2)) {
        std::fprintf(stderr, "quorvant: cannot create %s (%s); progress will not be saved this run\n",
                     dbFile.c_str(), err2.c_str());
    }
    s->values_ = rescued;
    for (auto& [k, v] : rescued) s->dirty_.insert(k);
    s->commit();
    return s;
}

PrefsStore::~PrefsStore() {
    commit();
    if (db_) sqlite3_close(db_);
}

std::int32_t PrefsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PrefsStore::setInt(const std::string& key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_.insert(key);
}

bool PrefsStore::commit() {
    if (dirty_.empty()) return true;
    if (!db_) {
        if (file_.empty()) {  // in-memory store: nothing to make durable
            dirty_.clear();
            return true;
        }
        std::string err;
        auto kept = values_;
        if (!openDb(file_, err)) return false;
        values_ = kept;  // memory is newer than what the reopened file holds
    }
    std::string err;
    if (!exec(db_, "BEGIN IMMEDIATE;", err)) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_bind_text(st, 1, it->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, values_[*it]);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (ok && exec(db_, "COMMIT;", err)) {
        dirty_.clear();
        return true;
    }
    exec(db_, "ROLLBACK;", err);
    return false;
}

}  // namespace engine

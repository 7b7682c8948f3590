#include "engine/prefs/PrefsStore.h"

#include "engine/core/DebugCheck.h"
#include "engine/core/Log.h"
#include "engine/prefs/PageScan.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
using Rows = std::map<std::string, std::int32_t>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Frames between attempts to reopen a file that could not be opened: a failing open costs more
// than a failing write, and once a second is soon enough to notice freed space.
constexpr int kReopenEvery = 60;

fs::path withSuffix(const fs::path& p, const std::string& sfx) {
    fs::path out = p;
    out += sfx;
    return out;
}

bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// What the player is told, from SQLite's result and the system error behind it. `file` lets an
// unopenable file in a folder that cannot be written be called what it is.
std::string reasonOf(sqlite3* db, int rc, const fs::path& file = {}) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "disk full";
        case SQLITE_READONLY:
        case SQLITE_PERM: return "read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "file locked";
        default: break;
    }
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys == ENOSPC || sys == EDQUOT) return "disk full";
    if (sys == EROFS || sys == EACCES || sys == EPERM) return "read-only";
    if ((rc & 0xff) == SQLITE_CANTOPEN && !file.empty() &&
        ::access(file.parent_path().empty() ? "." : file.parent_path().c_str(), W_OK) != 0 &&
        (errno == EROFS || errno == EACCES || errno == EPERM))
        return "read-only";
    switch (rc & 0xff) {
        case SQLITE_IOERR: return "disk error";
        // A newer SQLite's format or a table made by something else: left as it is, never overwritten.
        case SQLITE_ERROR: return "unknown file layout";
        default: return "cannot open the file";
    }
}

void takeRow(sqlite3_stmt* st, int col, Rows& out) {
    const unsigned char* k = sqlite3_column_text(st, col);
    if (!k || sqlite3_column_type(st, col + 1) != SQLITE_INTEGER) return;
    sqlite3_int64 v = sqlite3_column_int64(st, col + 1);
    if (v < INT32_MIN || v > INT32_MAX) return;
    out[reinterpret_cast<const char*>(k)] = static_cast<std::int32_t>(v);
}

// rowid -> (key, value), as read through SQLite or from the pages.
using RowIds = std::map<std::int64_t, std::pair<std::string, std::int64_t>>;

// file: URI for a path: '%', '?' and '#' would otherwise end or bend it.
std::string fileUri(const fs::path& f) {
    std::string out = "file:";
    for (char c : fs::absolute(f).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Reads every row it can from an open connection. A damaged page is stepped over by seeking to
// the next row id the page scan saw (or, without one, ever further ahead), so rows before and
// after it are kept. False when the table could not be read at all.
bool readRows(sqlite3* db, RowIds& out, const RowIds& seen) {
    // A schema pointing past the end of a truncated file must not hide the pages still there.
    sqlite3_exec(db, "PRAGMA writable_schema=ON;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid", -1, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_int64 from = INT64_MIN, last = 0, jump = 1;
    bool any = false, readable = false;
    for (std::size_t tries = 0; tries < seen.size() + 64; ++tries) {
        sqlite3_bind_int64(st, 1, from);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            last = sqlite3_column_int64(st, 0);
            any = readable = true;
            jump = 1;
            const unsigned char* k = sqlite3_column_text(st, 1);
            if (k && sqlite3_column_type(st, 2) == SQLITE_INTEGER)
                out[last] = {reinterpret_cast<const char*>(k), sqlite3_column_int64(st, 2)};
        }
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) {
            readable = true;
            break;
        }
        if (!isDamage(rc) && !any) break;  // not damage: nothing further along will read either
        sqlite3_int64 base = std::max<sqlite3_int64>(any ? last : 0, from);
        // A doubling jump alone overshoots: rows between the damage and where it lands are lost.
        if (auto next = seen.upper_bound(base); next != seen.end()) {
            from = next->first;
            continue;
        }
        if (base > INT64_MAX - jump) break;
        from = base + jump;
        jump = jump > INT64_MAX / 2 ? INT64_MAX : jump * 2;
    }
    sqlite3_finalize(st);
    return readable;
}

bool plainName(const std::string& k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

struct Salvaged {
    Rows rows;
    std::map<std::string, std::int64_t> aside;
    bool withoutLog = false;  // a log was there and could not be read
};

enum class CopyRead { NoCopy, Read, Unreadable };

// A log SQLite cannot read in place (no -shm and a folder it cannot write) is read from a copy
// in a private folder of our own.
CopyRead readCopy(const fs::path& f, RowIds& out, const RowIds& seen) {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "quorvant-prefs-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) return CopyRead::NoCopy;
    fs::path d = tmpl;
    fs::copy_file(f, d / "prefs.db", ec);
    if (!ec) fs::copy_file(withSuffix(f, "-wal"), d / "prefs.db-wal", ec);
    CopyRead r = CopyRead::NoCopy;
    if (!ec) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2((d / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                  readRows(db, out, seen);
        sqlite3_close(db);
        r = ok || !out.empty() ? CopyRead::Read : CopyRead::Unreadable;
    }
    fs::remove_all(d, ec);
    return r;
}

// Reads every row it can, read-only: through SQLite where it can, and from the pages themselves,
// so a damaged header, schema or interior page still gives up every intact row. A name neither
// the row nor the key index gives in a known form is set aside.
Salvaged salvage(const fs::path& f, const char* vfs, const PrefsStore::KeyCheck& known) {
    Salvaged out;
    pagescan::Scan scan = pagescan::scanFile(f);
    RowIds read;
    std::error_code ec;
    bool log = fs::exists(withSuffix(f, "-wal"), ec) && fs::file_size(withSuffix(f, "-wal"), ec) > 0 && !ec;
    auto attempt = [&](bool immutable) {
        sqlite3* db = nullptr;
        std::string name = immutable ? fileUri(f) + "?immutable=1" : f.string();
        int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        bool ok = sqlite3_open_v2(name.c_str(), &db, flags, vfs) == SQLITE_OK && readRows(db, read, scan.rows);
        sqlite3_close(db);
        return ok || !read.empty();
    };
    if (!attempt(false)) {
        CopyRead c = log ? readCopy(f, read, scan.rows) : CopyRead::NoCopy;
        out.withoutLog = log && c == CopyRead::NoCopy;
        if (c != CopyRead::Read) attempt(true);
    }
    auto ok = [&](const std::string& k) { return known ? known(k) : plainName(k); };
    std::map<std::string, std::int64_t> indexed;  // name -> row id, as the key index has it
    for (auto& [id, name] : scan.index) indexed.emplace(name, id);
    auto take = [&](std::int64_t id, const std::pair<std::string, std::int64_t>& row) {
        std::string key = row.first;
        auto ix = scan.index.find(id);
        if (ix != scan.index.end() && ix->second != key && ok(ix->second)) {
            // Both name the row: the index wins when the row's own name is unknown or filed under
            // another row; an index that lost the row's name is the damaged one.
            auto other = indexed.find(key);
            if (!ok(key) || (other != indexed.end() && other->second != id)) key = ix->second;
        }
        if (!ok(key) || row.second < INT32_MIN || row.second > INT32_MAX) {
            out.aside.emplace(key, row.second);
            return;
        }
        out.rows.emplace(key, static_cast<std::int32_t>(row.second));
    };
    // What SQLite read first: it saw the log and the pages in their proper order.
    for (auto& [id, row] : read) take(id, row);
    for (auto& [id, row] : scan.rows)
        if (!read.count(id)) take(id, row);
    return out;
}

bool exec(sqlite3* db, const char* sql, std::string& err, int* rcOut = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rcOut) *rcOut = rc;
    if (rc != SQLITE_OK) {
        err = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

int queryInt(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    int v = 0;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            v = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return v;
}

// Inserts rows (all, or only the named keys) in one transaction; returns the SQLite result.
int insertAll(sqlite3* db, const Rows& rows, const std::set<std::string>* only, std::string& err) {
    int rc = SQLITE_OK;
    if (!exec(db, "BEGIN IMMEDIATE;", err, &rc)) return rc;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsert, -1, &st, nullptr);
    auto write = [&](const std::string& k, std::int32_t v) {
        sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, v);
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        if (rc != SQLITE_OK) err = sqlite3_errmsg(db);
        sqlite3_reset(st);
    };
    if (only) {
        for (auto it = only->begin(); rc == SQLITE_OK && it != only->end(); ++it) {
            auto v = rows.find(*it);
            write(*it, v == rows.end() ? 0 : v->second);
        }
    } else {
        for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) write(it->first, it->second);
    }
    if (st == nullptr && err.empty()) err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK && exec(db, "COMMIT;", err, &rc)) return SQLITE_OK;
    std::string ignored;
    exec(db, "ROLLBACK;", ignored);
    return rc;
}

// A rename is durable only once its folder is synced.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string timeStamp() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}
// A finished repair: a regular file SQLite opens, checks whole, with the saved-key table.
bool soundStore(const fs::path& f) {
    std::error_code ec;
    if (!fs::is_regular_file(f, ec)) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    sqlite3_stmt* q = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &q, nullptr) == SQLITE_OK &&
         sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0) &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
    sqlite3_finalize(q);
    ok = ok && queryInt(db, "SELECT count(*) FROM prefs WHERE typeof(key) = 'text'", rc) >= 0 && rc == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

struct PrefsStore::OpenResult {
    Opened kind = Opened::Ok;
    std::string err;     // SQLite's words, for stderr
    std::string reason;  // the player's words
};

PrefsStore::OpenResult PrefsStore::openDb(Rows* rowsOut) {
    OpenResult r;
    std::error_code ec;
    // A FIFO would block the open and a device would take our pages: regular files only.
    auto st = fs::status(file_, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
        r = {Opened::Unavailable, "not a regular file", "not a regular file"};
        return r;
    }
    // A reader of a write-protected file leaves its log files with the same protection: once the
    // file is writable again they follow it, or the connection would stay read-only.
    if (::access(file_.c_str(), W_OK) == 0)
        for (const char* sfx : {"-wal", "-shm"}) {
            fs::path side = withSuffix(file_, sfx);
            if (fs::exists(side, ec) && ::access(side.c_str(), W_OK) != 0)
                fs::permissions(side, fs::status(file_, ec).permissions(), ec);
        }
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    // The read of every row, prepared first as the probe of the table's columns; while it stands
    // the table is there, so there is nothing to create.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> sel(nullptr, sqlite3_finalize);
    auto prepareSelect = [&] {
        sqlite3_stmt* st = nullptr;
        int prc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
        sel.reset(st);
        return prc;
    };
    auto fail = [&](int code, std::string err) {
        r.kind = isDamage(code) ? Opened::Damaged : Opened::Unavailable;
        r.err = std::move(err);
        r.reason = reasonOf(db_, code, file_);
        sel.reset();  // a statement left open would keep the connection from closing
        sqlite3_close(db_);
        db_ = nullptr;
        return r;
    };
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // SQLite quietly opens a write-protected file read-only: that connection would refuse every
    // save for the rest of the run, so it is treated as a failed open and retried later.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is write-protected");
    sqlite3_busy_timeout(db_, 100);  // a frame must not stall on a locked file: retry next frame
    std::string err;
    // Checked before anything is written, so a damaged file is never touched. The full check,
    // not the quick one: a key index that disagrees with its table would send a save to the
    // wrong row. The table is a few dozen rows, so this costs nothing that matters.
    {
        sqlite3_stmt* q = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &q, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q);
        bool ok = rc == SQLITE_ROW && sqlite3_column_text(q, 0) &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
        int code = rc == SQLITE_ROW ? (ok ? SQLITE_OK : SQLITE_CORRUPT) : rc;
        sqlite3_finalize(q);
        if (code != SQLITE_OK)
            return fail(code, ok || rc == SQLITE_ROW ? "integrity check failed" : sqlite3_errmsg(db_));
    }
#ifdef __EMSCRIPTEN__
    // That SQLite is built without WAL: asking for it would only cost the page's start-up.
    constexpr const char* kJournal = "PRAGMA synchronous=FULL;";
#else
    constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
#endif
    if (!exec(db_, kJournal, err, &rc)) return fail(rc, err);
    int version = queryInt(db_, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    // A damaged schema can pass the integrity check: a table renamed or a column misnamed by one
    // byte. In a file of our own layout that is damage, not a newer format; creating the table
    // afresh would hide every row.
    bool made = false;  // the table is our own, made just now: nothing to probe or read
    if (version <= kSchemaVersion) {
        sqlite3_stmt* q = nullptr;
        rc = sqlite3_prepare_v2(db_,
                                "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND name = 'prefs') "
                                "FROM sqlite_schema",
                                -1, &q, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db_);
        int tables = rc == SQLITE_OK ? sqlite3_column_int(q, 0) : 0,
            ours = rc == SQLITE_OK ? sqlite3_column_int(q, 1) : 0;
        sqlite3_finalize(q);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        if (ours == 0 && (version > 0 || tables > 0))
            return fail(SQLITE_CORRUPT, "the saved-key table is missing from the schema");
        if (ours == 1 && prepareSelect() != SQLITE_OK)
            return fail(SQLITE_CORRUPT, "the saved-key table's columns are damaged");
        made = ours == 0;
    }
    if (!sel && !exec(db_, kSchema, err, &rc)) return fail(rc, err);
    if (version < kSchemaVersion) {
        std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        if (!exec(db_, set.c_str(), err, &rc)) return fail(rc, err);
    }
    // A table made elsewhere without a unique key would turn every save into an error:
    // rebuild it with one, the last row of a duplicated key winning.
    if (!made) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, kUpsert, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK &&
            !exec(db_,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;"
                  "INSERT OR REPLACE INTO prefs_rebuilt SELECT key, value FROM prefs "
                  "  WHERE typeof(key) = 'text' AND typeof(value) = 'integer' "
                  "  AND value BETWEEN -2147483648 AND 2147483647 ORDER BY rowid;"
                  "DROP TABLE prefs;"
                  "ALTER TABLE prefs_rebuilt RENAME TO prefs;"
                  "COMMIT;",
                  err, &rc)) {
            std::string ignored;
            exec(db_, "ROLLBACK;", ignored);
            return fail(rc, err);
        }
    }
    if (rowsOut && made) {
        *rowsOut = {};
    } else if (rowsOut) {
        if (!sel && (rc = prepareSelect()) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        Rows rows;
        while ((rc = sqlite3_step(sel.get())) == SQLITE_ROW) takeRow(sel.get(), 0, rows);
        sel.reset();
        if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db_));
        *rowsOut = std::move(rows);
    }
    return r;
}

std::string PrefsStore::finishRecovery() {
    fs::path done = withSuffix(file_, ".rescued");
    std::error_code ec;
    std::string aside;
    if (fs::exists(file_, ec)) {
        fs::path to = withSuffix(file_, ".damaged-" + timeStamp());
        // The log first: left beside the new file it would be replayed into it.
        for (const char* sfx : {"-wal", "-shm"}) {
            std::error_code e2;
            if (fs::exists(withSuffix(file_, sfx), e2)) fs::rename(withSuffix(file_, sfx), withSuffix(to, sfx), e2);
        }
        fs::rename(file_, to, ec);
        if (ec) return {};
        aside = to.string();
    }
    fs::rename(done, file_, ec);
    syncFolder(file_.parent_path());
    return ec ? std::string() : aside.empty() ? file_.string() : aside;
}

void PrefsStore::recover(Rows rows, const std::string& why) {
    // The rescued rows are complete, synced and named `.rescued` before the damaged file moves:
    // a kill at any instant leaves either the damaged file in place or a complete rescue, and
    // the next open finishes the job.
    fs::path part = withSuffix(file_, ".rescue-part"), done = withSuffix(file_, ".rescued");
    std::error_code ec;
    fs::remove(part, ec);
    fs::remove(withSuffix(part, "-journal"), ec);
    sqlite3* db = nullptr;
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    int rc = sqlite3_open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    std::string err;
    std::string set = "PRAGMA synchronous=FULL;" + std::string(kSchema) +
                      "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    if (rc == SQLITE_OK && exec(db, set.c_str(), err, &rc)) rc = insertAll(db, rows, nullptr, err);
    std::string reason = rc == SQLITE_OK ? "" : reasonOf(db, rc, part);
    if (rc != SQLITE_OK && err.empty()) err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
        syncFolder(file_.parent_path());
        fs::rename(part, done, ec);
        if (ec) {
            rc = SQLITE_CANTOPEN;
            reason = "cannot write the folder";
            err = ec.message();
        }
    }
    values_ = std::move(rows);
    if (rc != SQLITE_OK) {
        // Nothing moved: the damaged file stays where it is, and what was rescued lives in memory.
        fs::remove(part, ec);
        openReport_ = "saved data " + file_.string() + " could not be read (" + why + ") and could not be repaired (" +
                      err + "); " + std::to_string(values_.size()) + " value(s) recovered for this run";
        log::tell("{}", openReport_);
        for (auto& [k, v] : values_) dirty_.insert(k);
        setProblem(reason, err);
        return;
    }
    std::string aside = finishRecovery();
    openReport_ = "saved data " + file_.string() + " could not be read (" + why + "); moved to " + aside + ", " +
                  std::to_string(values_.size()) + " value(s) recovered";
    if (!aside_.empty())
        openReport_ += ", " + std::to_string(aside_.size()) + " under a damaged name left in the damaged file";
    log::tell("{}", openReport_);
    OpenResult again = openDb(nullptr);
    if (again.kind != Opened::Ok) setProblem(again.reason, again.err);
}

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& dbFile, const char* vfs, KeyCheck knownKey) {
    std::unique_ptr<PrefsStore> s(new PrefsStore());
    s->file_ = dbFile;
    s->vfs_ = vfs ? vfs : "";
    s->knownKey_ = std::move(knownKey);
    std::error_code ec;
    fs::create_directories(dbFile.parent_path(), ec);
    fs::remove(withSuffix(dbFile, ".rescue-part"), ec);
    fs::remove(withSuffix(dbFile, ".rescue-part-journal"), ec);
    fs::path rescued = withSuffix(dbFile, ".rescued");
    if (fs::exists(rescued, ec) && !soundStore(rescued)) {
        // Not a repair of ours (garbage, a folder): it must not take the place of the store.
        fs::path to = withSuffix(dbFile, ".rescued-unsound-" + timeStamp());
        fs::rename(rescued, to, ec);
        if (ec) fs::remove_all(rescued, ec);
        log::tell("{} is not a finished repair; set aside as {}", rescued.string(), to.string());
    }
    if (fs::exists(rescued, ec)) {
        std::string aside = s->finishRecovery();
        if (!aside.empty() && aside != dbFile.string()) {
            s->openReport_ =
                "an interrupted repair of " + dbFile.string() + " was completed; the damaged file is " + aside;
            log::tell("{}", s->openReport_);
        }
    }
    Rows rows;
    OpenResult r = s->openDb(&rows);
    if (r.kind == Opened::Ok) {
        s->values_ = std::move(rows);
        return s;
    }
    if (r.kind == Opened::Damaged) {
        Salvaged got = salvage(dbFile, vfs, s->knownKey_);
        s->aside_ = std::move(got.aside);
        s->recover(std::move(got.rows), r.err);
        return s;
    }
    // Circumstance, not damage: the file stays as it is and the run plays on with what it holds.
    if (r.err != "not a regular file") {
        Salvaged got = salvage(dbFile, vfs, s->knownKey_);
        s->values_ = std::move(got.rows);
        s->readWithoutLog_ = got.withoutLog;
    }
    s->openReport_ = "saved data " + dbFile.string() + " cannot be opened for saving (" + r.err + "); " +
                     std::to_string(s->values_.size()) + " value(s) read";
    if (s->readWithoutLog_) {
        s->openReport_ += ", without its log: this run will not save";
        log::tell("{}", s->openReport_);
        s->setProblem("the saved log cannot be read", r.err);
    } else {
        s->setProblem(r.reason, r.err);
    }
    return s;
}

PrefsStore::~PrefsStore() {
    if (!commit() && !file_.empty())
        log::tell("{} value(s) could not be saved to {} ({})", dirty_.size(), file_.string(), problem_);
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

void PrefsStore::setProblem(std::string p, const std::string& detail) {
    if (p == problem_) return;
    if (!p.empty()) log::tell("progress cannot be saved: {} ({}: {})", p, file_.string(), detail);
    else log::tell("progress is saved again to {}", file_.string());
    problem_ = std::move(p);
}

bool PrefsStore::commit() {
    if (dirty_.empty()) return true;
    // A pending key without a value would be saved as 0 over what the file holds.
    if constexpr (debug::kChecks)
        for (const std::string& k : dirty_) QV_DEBUG_CHECK(values_.count(k) != 0, "a pending key has no value to save");
    if (file_.empty()) {  // in-memory store: nothing to make durable
        dirty_.clear();
        return true;
    }
    if (readWithoutLog_) return false;
    if (!db_) {
        if (reopenWait_ > 0) {
            --reopenWait_;
            return false;
        }
        reopenWait_ = kReopenEvery;
        Rows onDisk;
        OpenResult r = openDb(&onDisk);
        if (r.kind == Opened::Ok) {
            // Keys the run could not read at start (a lock held then, say) come from the file;
            // everything the run holds is newer.
            for (auto& [k, v] : onDisk) values_.emplace(k, v);
        } else if (r.kind == Opened::Damaged) {
            // Memory is newer than anything the file held.
            recover(values_, r.err);
            if (!db_) return false;
            for (auto& [k, v] : values_) dirty_.insert(k);
        } else if (r.kind != Opened::Ok) {
            setProblem(r.reason, r.err);
            return false;
        }
    }
    std::string err;
    int rc = insertAll(db_, values_, &dirty_, err);
    if (rc == SQLITE_OK) {
        dirty_.clear();
        setProblem({}, {});
        return true;
    }
    setProblem(reasonOf(db_, rc, file_), err);
    // An I/O error can leave the connection unusable, and a read-only one stays read-only after
    // permission returns: start afresh on the next try.
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY ||
        (rc & 0xff) == SQLITE_PERM) {
        sqlite3_close(db_);
        db_ = nullptr;
        reopenWait_ = 0;
    }
    return false;
}

}  // namespace engine

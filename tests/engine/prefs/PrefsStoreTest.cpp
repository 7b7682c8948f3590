// Saved keys: durable after the frame that wrote them, damaged files set aside, failed commits retried.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FaultyVfs.h"
#include "engine/EngineFixture.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, named from the process id and the test name, so test processes
// running at the same time do not share files. `db` is only a path: nothing exists there until a
// test opens or writes it. The fault mode of `testvfs` is not part of the fixture but outlives
// each test object, so it has to be put back by hand.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids are reused, so an old
        // directory of the same name may still hold a store.
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = dir / "prefs.db";
    }
    void TearDown() override {
        // Also reached when a failed ASSERT leaves a test early with Full or ReadOnly still set;
        // without this the next test using the injected VFS would start with faults switched on.
        testvfs::setMode(testvfs::Mode::Normal);
        fs::remove_all(dir);
    }
    // Counts by the start of the name, since a file set aside carries a suffix the tests cannot
    // predict: "prefs.db.damaged-1" counts for "prefs.db.damaged", "old-prefs.db.damaged" does
    // not. `rfind` with position 0 can match only at the start.
    int filesNamed(const std::string& prefix) const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // A healthy store holding Coins = 1234 and Level1 = 1.
    void writeGoodStore() {
        // The store is destroyed on return, so the caller finds a closed file. A failed ASSERT in
        // here returns from this helper only; the calling test carries on and fails at its own
        // checks.
        auto s = engine::PrefsStore::open(db);
        s->setInt("Coins", 1234);
        s->setInt("Level1", 1);
        ASSERT_TRUE(s->commit());
    }
    // Goes through plain SQLite on the default VFS, past PrefsStore, so a test can make layouts
    // and version numbers that the store itself would not write. It returns void because the
    // ASSERT macros need that.
    static void sql(const fs::path& f, const char* text) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &raw), SQLITE_OK);
        char* err = nullptr;
        // `err` stays null unless the statement fails, hence the guard in the message; freeing a
        // null pointer is a no-op in SQLite.
        EXPECT_EQ(sqlite3_exec(raw, text, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(raw);
    }
    fs::path dir, db;
};

// The inner scope destroys the first store, so the second one can know the values only from the
// file. The negative value checks that the sign survives the round trip.
TEST_F(PrefsStoreTest, AbsentKeysReadZeroAndValuesSurviveARestart) {
    {
        auto s = engine::PrefsStore::open(db);
        EXPECT_EQ(s->getInt("Coins"), 0);
        s->setInt("Coins", 450);
        s->setInt("Level1", 1);
        s->setInt("Neg", -7);
        EXPECT_TRUE(s->commit());
    }
    auto s = engine::PrefsStore::open(db);
    EXPECT_EQ(s->getInt("Coins"), 450);
    EXPECT_EQ(s->getInt("Level1"), 1);
    EXPECT_EQ(s->getInt("Neg"), -7);
    EXPECT_EQ(s->getInt("coins"), 0) << "keys are case-sensitive";
    EXPECT_TRUE(s->openReport().empty());
}

// The component calls only `setInt`, and the test never calls `commit`, so the value can reach the
// file only if `frame()` commits after the updates have run.
TEST_F(PrefsStoreTest, EngineCommitsAtTheEndOfTheFrameThatWrote) {
    engine::Engine e({.headless = true});
    e.setPrefs(engine::PrefsStore::open(db));
    struct Writer : engine::Component {
        void update() override { prefs().setInt("Coins", 99); }
    };
    e.registerScene("s", [](engine::Scene& s) { s.create("w").addComponent<Writer>(); });
    e.loadSceneNow("s");
    e.frame();
    EXPECT_FALSE(e.prefs().pending());
    // A second connection sees it: the value is on disk, not only in memory.
    auto other = engine::PrefsStore::open(db);
    EXPECT_EQ(other->getInt("Coins"), 99);
}

TEST_F(PrefsStoreTest, GarbageFileIsSetAsideAndTheGameGoesOn) {
    {
        std::ofstream f(db, std::ios::binary);
        // The text does not begin with SQLite's header string, and the padding makes the file far
        // longer than the 100-byte database header, so it is refused for its content and not for
        // being short.
        f << "this is not a database at all, just some bytes" << std::string(5000, 'x');
    }
    auto s = engine::PrefsStore::open(db);
    EXPECT_NE(s->openReport().find("could not be read"), std::string::npos) << s->openReport();
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.db.damaged-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    // Setting the file aside is only half of the promise: the same store object must go on to save
    // into a new file at the old path, without being opened again.
    s->setInt("Coins", 5);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 5);
}

TEST_F(PrefsStoreTest, DamagedPageKeepsEveryRowThatCanStillBeRead) {
    {
        auto s = engine::PrefsStore::open(db);
        // Starting at 100000 gives every key the same width, so text order equals number order,
        // key100000 up to key102999. The low keys are also inserted first, which keeps them far
        // from the damage made at the end of the file.
        for (int i = 0; i < 3000; ++i) s->setInt("key" + std::to_string(100000 + i), i);
        ASSERT_TRUE(s->commit());
    }
    {
        // Fold the WAL into the main file so the damage lands in the table itself.
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        // Leaving WAL mode also removes the log, so no second copy of the rows is left beside the
        // file for the store to read instead of the damaged page.
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto size = fs::file_size(db);
    // More than 32768 bytes means more than eight pages of 4096, so damage around the last page
    // boundary leaves most of the table whole.
    ASSERT_GT(size, 8192u * 4);
    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        // With 4096-byte pages the 600 bytes start 100 bytes before the last page, so they cover
        // the tail of one page and the first 500 bytes of the next, its header included. Opening
        // for both reading and writing keeps the rest of the file; an output-only stream would
        // truncate it.
        f.seekp(static_cast<std::streamoff>(size - 4096 - 100));  // inside a late leaf page
        std::string junk(600, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto s = engine::PrefsStore::open(db);
    ASSERT_FALSE(s->openReport().empty());
    // How many rows are lost depends on how SQLite laid out the pages, so the test sets a floor of
    // 1000 out of 3000 and does not expect an exact count.
    EXPECT_GT(s->values().size(), 1000u) << s->openReport();
    EXPECT_EQ(s->getInt("key100000"), 0 + 0);
    // An absent key also reads 0, so it is this key, with value 1, that proves the early rows were
    // really rescued.
    EXPECT_EQ(s->getInt("key100001"), 1);
    // What was rescued is durable in the fresh file.
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("key100001"), 1);
}

TEST_F(PrefsStoreTest, FailedCommitStaysPendingAndIsRetried) {
    auto s = engine::PrefsStore::open(db);
    s->setInt("Coins", 1);
    ASSERT_TRUE(s->commit());
    sqlite3* locker = nullptr;
    sqlite3_open(db.c_str(), &locker);
    // The second connection holds the write lock without changing anything, so the later ROLLBACK
    // only frees the file and the stored value is still 1 until the retry.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("Coins", 2);
    EXPECT_FALSE(s->commit()) << "a locked file must not be reported as saved";
    EXPECT_TRUE(s->pending());
    sqlite3_exec(locker, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_TRUE(s->commit());
    EXPECT_FALSE(s->pending());
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 2);
}

// A row the file refuses mid-transaction: the transaction is rolled back, so the file is not
// left locked and the next commit, once the file accepts the row, saves it.
TEST_F(PrefsStoreTest, RefusedRowRollsBackAndIsSavedLater) {
    // RAISE(ABORT) undoes the refused INSERT but leaves the surrounding transaction open, so the
    // store has to roll back by itself. The first commit creates the table that the trigger is
    // attached to.
    auto s = engine::PrefsStore::open(db);
    s->setInt("Coins", 1);
    ASSERT_TRUE(s->commit());
    sqlite3* other = nullptr;
    sqlite3_open(db.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Level2' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    s->setInt("Level2", 1);
    EXPECT_FALSE(s->commit());
    EXPECT_TRUE(s->pending());
    // Dropping the trigger needs the write lock, so it succeeds only if the failed commit has let
    // go of it. It also clears the way for the retry below.
    EXPECT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse;", nullptr, nullptr, nullptr), SQLITE_OK)
        << "the failed commit left its transaction open";
    sqlite3_close(other);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Level2"), 1);
}

// No folder can be made for the file: the game plays on from memory, and once the folder can be
// made the values of this run are saved, not replaced by the new file's (empty) contents.
TEST_F(PrefsStoreTest, StoreThatCouldNotOpenKeepsItsValuesWhenTheFileAppears) {
    // A regular file with the folder's name stops the folder from being created even for root,
    // which a permission bit would not do.
    fs::path blocked = dir / "data";
    std::ofstream(blocked) << "a file where the folder should be";
    auto s = engine::PrefsStore::open(blocked / "prefs.db");
    s->setInt("Coins", 5);
    EXPECT_FALSE(s->commit());
    fs::remove(blocked);
    fs::create_directories(blocked);
    // Frames retry the open now and then, not every frame: a few seconds of frames find it.
    bool saved = false;
    // Each call stands for one frame. The loop ends at the first success, so 600 is only an upper
    // limit for a store that never recovers.
    for (int frame = 0; frame < 600 && !saved; ++frame) saved = s->commit();
    EXPECT_TRUE(saved);
    EXPECT_EQ(s->getInt("Coins"), 5);
    EXPECT_EQ(engine::PrefsStore::open(blocked / "prefs.db")->getInt("Coins"), 5);
}

// A frame that writes what is already stored commits nothing: no disk write for it.
TEST_F(PrefsStoreTest, WritingTheStoredValueAgainLeavesNothingToCommit) {
    auto s = engine::PrefsStore::open(db);
    s->setInt("Btn", 1);
    ASSERT_TRUE(s->commit());
    s->setInt("Btn", 1);
    // `pending` follows the difference from what is stored, not the fact that `setInt` was called.
    EXPECT_FALSE(s->pending());
    s->setInt("Absent", 0);
    EXPECT_TRUE(s->pending()) << "a key written for the first time is saved, even as 0";
}

// Circumstance is not damage: the file stays where it is, its values play on, the player is told,
// and the values written meanwhile are saved once the disk or the folder allows it again.
TEST_F(PrefsStoreTest, FullDiskOrReadOnlyFolderLeavesTheFileAloneAndSavesLater) {
    // One row for each pairing of fault and file age. All rows run the same steps, so a new kind
    // of fault needs only a new row here and a mode in the test VFS.
    struct Case {
        const char* name;
        testvfs::Mode mode;
        bool legacyFile;  // written before the layout carried a version: opening it wants a write
        const char* notice;
    };
    const Case cases[] = {
        {"full disk", testvfs::Mode::Full, false, "progress cannot be saved: disk full"},
        {"full disk, older file", testvfs::Mode::Full, true, "progress cannot be saved: disk full"},
        {"read-only folder", testvfs::Mode::ReadOnly, false, "progress cannot be saved: read-only"},
        {"read-only folder, older file", testvfs::Mode::ReadOnly, true, "progress cannot be saved: read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves Coins at 1284 and may leave side files, so each case starts
        // from an empty directory and a newly written store.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeGoodStore();
        // Zero is what SQLite reports for a file whose version was never set, so this turns the
        // new store into an older one without touching its rows.
        if (c.legacyFile) sql(db, "PRAGMA user_version=0;");
        testvfs::setMode(c.mode);
        // Only a store opened with this VFS name meets the faults; stores opened without it use
        // the ordinary file layer. The mode is set before the open, so the open itself already has
        // to cope.
        auto s = engine::PrefsStore::open(db, testvfs::name());
        EXPECT_EQ(s->getInt("Coins"), 1234) << s->openReport();
        EXPECT_EQ(s->getInt("Level1"), 1);
        EXPECT_EQ(filesNamed("prefs.db.damaged"), 0) << "a good file must never be set aside";
        s->setInt("Coins", 1284);
        EXPECT_FALSE(s->commit()) << "nothing may be reported as saved";
        EXPECT_EQ(s->notice(), c.notice);
        testvfs::setMode(testvfs::Mode::Normal);
        bool saved = false;
        // More than one call is allowed because a store that met the fault while opening may wait
        // some frames before it tries the file again.
        for (int frame = 0; frame < 200 && !saved; ++frame) saved = s->commit();
        EXPECT_TRUE(saved) << "space or permission is back: the pending value must be written";
        EXPECT_EQ(s->notice(), "");
        s.reset();
        EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 1284);
    }
}

// The same promises on a real filesystem where the test may mount one: a small tmpfs filled to
// the last page, then remounted read-only.
TEST_F(PrefsStoreTest, ASmallRealFilesystemFullThenReadOnly) {
    fs::path mnt = dir / "mnt";
    fs::create_directories(mnt);
    // The user check comes first, so `mount` is attempted only as root. The 256k limit lets the
    // filler reach the end of the space quickly.
    if (::geteuid() != 0 || ::mount("qv-prefs-test", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); the injected-VFS tests cover the same paths";
    // Declared before the stores, so it is destroyed after them and their files are closed first.
    // It also runs when an ASSERT leaves the test early, and MNT_DETACH takes the mount out of the
    // tree even if something still uses it. TearDown then finds a plain empty folder.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt};
    fs::path file = mnt / "prefs.db";
    {
        auto s = engine::PrefsStore::open(file);
        s->setInt("Coins", 1234);
        ASSERT_TRUE(s->commit());
    }
    {
        std::ofstream fill(mnt / "filler", std::ios::binary);
        std::string block(4096, 'x');
        // The stream buffers its output, so a full disk may show only at the flush; testing both
        // in the condition ends the loop once no further block fits.
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {}
    }
    auto s = engine::PrefsStore::open(file);
    EXPECT_EQ(s->getInt("Coins"), 1234) << s->openReport();
    s->setInt("Coins", 1284);
    EXPECT_FALSE(s->commit());
    EXPECT_EQ(s->problem(), "disk full");
    for (auto& e : fs::directory_iterator(mnt))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
    fs::remove(mnt / "filler");
    bool saved = false;
    for (int frame = 0; frame < 200 && !saved; ++frame) saved = s->commit();
    EXPECT_TRUE(saved);
    // Closes the files before the remount below, which the kernel refuses while any file on the
    // mount is open for writing.
    s.reset();

    ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    s = engine::PrefsStore::open(file);
    EXPECT_EQ(s->getInt("Coins"), 1284) << s->openReport();
    s->setInt("Coins", 1334);
    EXPECT_FALSE(s->commit());
    EXPECT_EQ(s->notice(), "progress cannot be saved: read-only");
    // Writable again mid-run: the pending value is saved. (Linux refuses a read-only remount
    // while the store holds its files open for writing, so that flip can only come at an open.)
    ASSERT_EQ(::mount("qv-prefs-test", mnt.c_str(), "tmpfs", MS_REMOUNT, "size=256k"), 0) << std::strerror(errno);
    saved = false;
    for (int frame = 0; frame < 200 && !saved; ++frame) saved = s->commit();
    EXPECT_TRUE(saved) << s->problem();
    s.reset();
    EXPECT_EQ(engine::PrefsStore::open(file)->getInt("Coins"), 1334);
}

// A stray `.rescued` that is not a finished repair must not replace a healthy store.
TEST_F(PrefsStoreTest, AStrayRescueFileIsCheckedBeforeItIsTrusted) {
    for (bool folder : {false, true}) {
        writeGoodStore();
        fs::path stray = dir / "prefs.db.rescued";
        if (folder) {
            // The inner folder makes the stray one non-empty, so a plain non-recursive remove
            // would fail on it and the check that it is gone would not hold.
            fs::create_directories(stray / "inner");
        } else {
            std::ofstream(stray) << "not a repair";
        }
        auto s = engine::PrefsStore::open(db);
        EXPECT_EQ(s->getInt("Coins"), 1234) << (folder ? "folder" : "garbage") << ": " << s->openReport();
        EXPECT_EQ(filesNamed("prefs.db.damaged"), 0);
        EXPECT_FALSE(fs::exists(stray));
        s.reset();
        // The store is closed just before this, so its files can be cleared and the second round
        // starts with neither the old store nor a stray file.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
}

// With no file present there is nothing to set aside, so the report may speak of the failure but
// must not claim a move, and the notice must already stand before anything is written.
TEST_F(PrefsStoreTest, ReadOnlyFolderWithoutAFileMovesNothingAndSaysSo) {
    testvfs::setMode(testvfs::Mode::ReadOnly);
    auto s = engine::PrefsStore::open(db, testvfs::name());
    EXPECT_EQ(s->openReport().find("moved to"), std::string::npos) << s->openReport();
    EXPECT_EQ(s->notice(), "progress cannot be saved: read-only");
    EXPECT_FALSE(fs::exists(db));
}

TEST_F(PrefsStoreTest, DiskFillingDuringPlayKeepsTheWinPendingUntilItFits) {
    writeGoodStore();
    auto s = engine::PrefsStore::open(db, testvfs::name());
    testvfs::setMode(testvfs::Mode::Full);
    s->setInt("Coins", 1284);
    // Repeated failures must not wear the value out: after five refused commits it is still
    // pending, with the same problem reported.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s->commit());
    EXPECT_TRUE(s->pending());
    EXPECT_EQ(s->problem(), "disk full");
    // This store is opened without the test VFS, so it reads the real file while the other one
    // still sees a full disk.
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 1234) << "the file keeps the last saved value";
    testvfs::setMode(testvfs::Mode::Normal);
    // No loop of frames here: this store opened its file before the disk filled, so the very next
    // commit has to succeed.
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(s->problem(), "");
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 1284);
}

// A full disk while a damaged file is being repaired: nothing is moved, the rescued values play on
// and the repair happens once there is room.
TEST_F(PrefsStoreTest, DamagedFileOnAFullDiskIsRepairedWhenSpaceReturns) {
    {
        std::ofstream f(db, std::ios::binary);
        // Looks like a database for 15 bytes, but SQLite's header string ends in a zero byte where
        // this file has an 'x', so it is refused at the sixteenth byte.
        f << "SQLite format 3" << std::string(5000, 'x');
    }
    // Set before the open, so the repair is tried at once and finds no room for a new file. Moving
    // the old file away at that point would leave nothing at the path.
    testvfs::setMode(testvfs::Mode::Full);
    auto s = engine::PrefsStore::open(db, testvfs::name());
    EXPECT_EQ(filesNamed("prefs.db.damaged"), 0);
    EXPECT_EQ(s->problem(), "disk full");
    s->setInt("Coins", 60);
    EXPECT_FALSE(s->commit());
    testvfs::setMode(testvfs::Mode::Normal);
    bool saved = false;
    for (int frame = 0; frame < 200 && !saved; ++frame) saved = s->commit();
    EXPECT_TRUE(saved);
    EXPECT_EQ(filesNamed("prefs.db.damaged"), 1);
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 60);
}

TEST_F(PrefsStoreTest, ATableWithoutAUniqueKeyIsRebuiltAndSaves) {
    // Without a unique key 'Coins' can stand twice, first as 10 and then as 1234. The table is not
    // STRICT either, so 'text' stays text in the INTEGER column; such a row must not stop the
    // others from loading.
    sql(db,
        "CREATE TABLE prefs(key TEXT, value INTEGER);"
        "INSERT INTO prefs VALUES('Coins', 10), ('Level1', 1), ('Coins', 1234), ('Odd', 'text');");
    {
        auto s = engine::PrefsStore::open(db);
        EXPECT_EQ(s->getInt("Coins"), 1234) << "the last row of a duplicated key wins";
        EXPECT_EQ(s->getInt("Level1"), 1);
        s->setInt("Coins", 1284);
        EXPECT_TRUE(s->commit());
    }
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 1284);
}

TEST_F(PrefsStoreTest, TruncatedFileGivesUpEveryRowStillInIt) {
    // A text primary key gets its own index page, written after the table page. Journal mode
    // DELETE keeps everything in one file, so cutting that file leaves no log to recover from.
    sql(db,
        "PRAGMA page_size=4096; PRAGMA journal_mode=DELETE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;"
        "INSERT INTO prefs VALUES('Coins', 1234), ('Level1', 1), ('Level2', 1), ('Level3', 1), ('Bus', 2),"
        "('Bus3', 1), ('Bus3T', 2), ('Tyre', 3), ('B3Tyre3', 3), ('SoundOn', 1), ('Btn', 1);");
    ASSERT_EQ(fs::file_size(db), 12288u) << "schema, table and key index: one page each";
    // Keeps two of the three pages, 2 x 4096 = 8192, while the header still speaks of three.
    fs::resize_file(db, 8192);  // the key index is gone, the table page is whole
    auto s = engine::PrefsStore::open(db);
    EXPECT_EQ(s->values().size(), 11u) << s->openReport();
    EXPECT_EQ(s->getInt("Coins"), 1234);
    // The second open shows that the eleven rows were written back and not only held in memory by
    // the first store.
    EXPECT_EQ(engine::PrefsStore::open(db)->values().size(), 11u);
}

// Opening a FIFO for reading blocks until a writer appears, so the store has to look at the kind
// of file before it opens it. Neither object is damage, so neither may be renamed, and the report
// has to name the path.
TEST_F(PrefsStoreTest, SomethingOtherThanAFileAtThePathIsAnErrorNotAHang) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, whether FIFO or folder, since `mkfifo` fails if the
        // path exists.
        fs::remove_all(db);
        c.make(db);
        auto s = engine::PrefsStore::open(db);
        EXPECT_EQ(s->problem(), "not a regular file");
        EXPECT_NE(s->openReport().find(db.string()), std::string::npos) << s->openReport();
        s->setInt("Coins", 1);
        EXPECT_FALSE(s->commit());
        EXPECT_EQ(filesNamed("prefs.db.damaged"), 0);
    }
}

// A file written by today's build, kept in the repository: every key must open unchanged.
TEST_F(PrefsStoreTest, AStoreWrittenByThisVersionKeepsEveryKey) {
    // Works on a copy because opening a store may write to it, and the file in the repository has
    // to stay as it is for later runs.
    fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "prefs-v1.db", db);
    auto s = engine::PrefsStore::open(db);
    EXPECT_TRUE(s->openReport().empty()) << s->openReport();
    const std::map<std::string, std::int32_t> expected = {
        {"B3Tyre2", 2},  {"Btn", 1},    {"Bus", 2},          {"Bus3", 1},         {"Bus3T", 3},
        {"Coins", 1234}, {"Level1", 1}, {"Level2", 1},       {"Mode", 0},         {"Neg", -5},
        {"SoundOn", 1},  {"Tilt", 0},   {"Top", 2147483647}, {"startGamechck", 1}};
    // Comparing the whole map catches extra and missing keys too. A missing 'Mode' or 'Tilt' would
    // go unnoticed through `getInt`, which gives 0 for absent keys as well. 'Top' is the largest
    // 32-bit signed value.
    EXPECT_EQ(s->values(), expected);
    s.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), engine::PrefsStore::kSchemaVersion);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// Another process holding the file at start: the run plays on, keeps trying, and once it gets
// in it both keeps the file's values and saves its own.
TEST_F(PrefsStoreTest, AFileLockedAtStartIsReadAndSavedOnceItIsFree) {
    writeGoodStore();
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &locker), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode keeps
    // readers out as well, so the store cannot load its values when it opens.
    ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto s = engine::PrefsStore::open(db);
    EXPECT_EQ(s->problem(), "file locked");
    EXPECT_EQ(filesNamed("prefs.db.damaged"), 0);
    // A different key from those in the file, so the end of the test can tell a merge from an
    // overwrite: Coins has to come from the file and Bus from this run.
    s->setInt("Bus", 2);
    EXPECT_FALSE(s->commit());
    sqlite3_exec(locker, "COMMIT;", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT does not give up the lock; closing the connection does.
    sqlite3_close(locker);
    bool saved = false;
    for (int frame = 0; frame < 200 && !saved; ++frame) saved = s->commit();
    EXPECT_TRUE(saved);
    EXPECT_EQ(s->getInt("Coins"), 1234);
    s.reset();
    auto again = engine::PrefsStore::open(db);
    EXPECT_EQ(again->getInt("Coins"), 1234);
    EXPECT_EQ(again->getInt("Bus"), 2);
}

// Kills a repair at random instants: the next start must hold every row the repair had rescued.
TEST_F(PrefsStoreTest, KillDuringRepairNeverLosesWhatWasRescued) {
    // Holds the damaged store as a master copy that is never opened again, so every round repairs
    // exactly the same bytes.
    fs::path original = dir / "original.db";
    {
        auto s = engine::PrefsStore::open(original);
        for (int i = 0; i < 2000; ++i) s->setInt("key" + std::to_string(100000 + i), i);
        ASSERT_TRUE(s->commit());
    }
    // Folds the log into the main file, so the later `copy_file` of this one file carries every
    // row.
    sql(original, "PRAGMA journal_mode=DELETE;");
    {
        auto size = fs::file_size(original);
        std::fstream f(original, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        std::string junk(300, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Opens `db` in a separate process that can be killed without taking the test along. A
    // negative delay lets it run to its end. The child is reaped before return, so no other
    // process holds the file when the caller opens it.
    auto runChild = [&](int killAfterUs) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(QV_PREFS_WRITER, "prefs_writer", "--open", db.c_str(), nullptr);
            _exit(127);
        }
        // The parent must give up its write end: if the child died before sending its byte, the
        // read below would otherwise wait forever instead of returning 0.
        close(fds[1]);
        char c = 0;
        EXPECT_EQ(read(fds[0], &c, 1), 1);  // the child is about to open
        if (killAfterUs >= 0) {
            usleep(static_cast<useconds_t>(killAfterUs));
            kill(pid, SIGKILL);
        }
        waitpid(pid, nullptr, 0);
        close(fds[0]);
    };
    // Also removes half-made repair files and logs from the last kill, so no round profits from
    // the work of an earlier one.
    auto reset = [&] {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path() != original) fs::remove(e.path());
        fs::copy_file(original, db);
    };
    // One uninterrupted repair tells how many rows it rescues and how long it takes.
    reset();
    auto t0 = std::chrono::steady_clock::now();
    runChild(-1);
    // Covers process start as well as the repair, so the random delays below reach past the end of
    // the repair and kills fall before, during and after it.
    int repairUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    std::size_t rescued = engine::PrefsStore::open(db)->values().size();
    ASSERT_GT(rescued, 500u);
    std::mt19937 rng(77);
    for (int round = 0; round < 100; ++round) {
        reset();
        // The remainder gives a delay from 0 to `repairUs` inclusive; with 4000 measured, 0 to
        // 4000 microseconds. The fixed seed repeats the random numbers, but the delays still
        // depend on the measured time.
        runChild(static_cast<int>(rng() % static_cast<unsigned>(repairUs + 1)));
        auto s = engine::PrefsStore::open(db);
        ASSERT_GE(s->values().size(), rescued) << "round " << round << ": " << s->openReport();
        ASSERT_EQ(s->getInt("key100001"), 1) << "round " << round;
    }
}

// Kills a writer mid-burst, many times: every value it was told was committed must be there.
TEST_F(PrefsStoreTest, KillDuringWritesLosesNothingAcknowledged) {
    std::mt19937 rng(1234);
    int start = 0;
    for (int round = 0; round < 15; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            std::string from = std::to_string(start);
            execl(QV_PREFS_WRITER, "prefs_writer", db.c_str(), "100000", from.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The stream takes over the descriptor, so `fclose` below closes it and there is no
        // separate `close`.
        FILE* out = fdopen(fds[0], "r");
        int acked = -1, v = 0;
        int wanted = 20 + static_cast<int>(rng() % 200);
        // Reads between 20 and 219 numbers, or fewer if the writer stops. `acked` is the last one
        // read; the writer may already be further on when the kill arrives, which is why the file
        // is compared with at least and not with equal.
        for (int n = 0; n < wanted && std::fscanf(out, "%d", &v) == 1; ++n) acked = v;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fclose(out);
        ASSERT_GE(acked, start) << "writer produced nothing in round " << round;
        auto s = engine::PrefsStore::open(db);
        EXPECT_TRUE(s->openReport().empty()) << "round " << round << ": " << s->openReport();
        EXPECT_GE(s->getInt("last"), acked) << "round " << round;
        EXPECT_GE(s->getInt("Coins"), acked);
        // Fifty keys are used in turn, so a later write may have replaced the value but keeps its
        // remainder: for 137 the key is k37, and 137 or 187 both leave 37.
        EXPECT_EQ(s->getInt("k" + std::to_string(acked % 50)) % 50, acked % 50);
        // Going on above everything already stored means that values left from an earlier round
        // cannot satisfy the next round's checks.
        start = s->getInt("last") + 1;
    }
}

}  // namespace

namespace {
// Appending with += adds no separator, unlike /, so "prefs.db" and "-wal" give "prefs.db-wal"
// beside the file. `p` is a copy, so the caller's path stays unchanged.
fs::path withSuffixForTest(fs::path p, const char* sfx) { return p += sfx; }

// Runs `body` in a child process without root's power to ignore permissions, inside `dir`
// handed to that user; what went wrong comes back as text ("" when all held).
std::string asUnprivileged(const fs::path& dir, const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    // Dropping root cannot be undone, so only the child does it, and the parent keeps the rights
    // it needs for cleaning up. Failed gtest checks in the child would not reach the parent, so
    // `body` returns its finding as text.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string err;
        for (auto& e : fs::recursive_directory_iterator(dir)) (void)::chown(e.path().c_str(), 65534, 65534);
        // The group goes first, because after `setuid` the process may no longer change it. "skip"
        // is a reserved answer that the callers turn into a skipped test.
        if (::chown(dir.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) err = "skip";
        else err = body();
        (void)!::write(out[1], err.data(), err.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string got;
    char buf[512];
    // Reads until end of file, which comes only once all write ends are closed, the parent's own
    // included.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crashed child sends nothing, which would look just like success, so the exit status has to
    // be checked before the text is believed.
    if (!WIFEXITED(status)) return "child died";
    return got;
}

// Returns an empty string at the first successful commit, so for the callers a non-empty result
// means failure and carries the store's last problem.
std::string commitsWithin(engine::PrefsStore& s, int frames) {
    for (int f = 0; f < frames; ++f)
        if (s.commit()) return "";
    return "never saved: " + s.problem();
}
}  // namespace

// Permission taken away before the run or during it comes back: the pending value is saved.
TEST_F(PrefsStoreTest, WriteProtectedFileOrFolderSavesOnceWritableAgain) {
    writeGoodStore();
    std::string err = asUnprivileged(dir, [&]() -> std::string {
        ::chmod(db.c_str(), 0444);
        auto s = engine::PrefsStore::open(db);
        if (s->getInt("Coins") != 1234) return "coins not read: " + s->openReport();
        if (s->problem() != "read-only") return "not told at the start: '" + s->problem() + "'";
        s->setInt("Coins", 1284);
        if (s->commit()) return "a write-protected file reported saved";
        if (s->notice() != "progress cannot be saved: read-only") return "notice: " + s->notice();
        ::chmod(db.c_str(), 0644);
        if (auto e = commitsWithin(*s, 200); !e.empty()) return "after chmod 644: " + e;
        if (!s->notice().empty()) return "notice stays: " + s->notice();
        // Now the folder, mid-run, and the file again so the open connection must go.
        ::chmod(db.c_str(), 0444);
        ::chmod(dir.c_str(), 0555);
        // Permission changes do not touch descriptors that are already open, so the old store
        // could go on writing. Only a new open meets the protected file and folder.
        s.reset();
        s = engine::PrefsStore::open(db);
        s->setInt("Coins", 1334);
        if (s->commit()) return "a read-only folder reported saved";
        ::chmod(dir.c_str(), 0755);
        ::chmod(db.c_str(), 0644);
        if (auto e = commitsWithin(*s, 200); !e.empty()) return "after the folder came back: " + e;
        s.reset();
        int coins = engine::PrefsStore::open(db)->getInt("Coins");
        return coins == 1334 ? "" : "file holds " + std::to_string(coins);
    });
    if (err == "skip") GTEST_SKIP() << "cannot drop root here";
    EXPECT_EQ(err, "");
}

// A log whose -shm is gone, in a folder SQLite cannot write: its values are read, never the
// older main file's; without a private copy the run does not save over them.
TEST_F(PrefsStoreTest, ALogWithoutItsShmIsReadNotIgnored) {
    fs::path src = dir / "src";
    fs::create_directories(src);
    {
        auto s = engine::PrefsStore::open(src / "prefs.db");
        s->setInt("Coins", 1000);
        ASSERT_TRUE(s->commit());
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((src / "prefs.db").c_str(), &raw), SQLITE_OK);
    // Automatic checkpoints are off, so 1050 stays in the log while the main file keeps 1000. The
    // connection stays open during the copies because closing the last one would fold the log in
    // and delete it.
    sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 1050 WHERE key = 'Coins';", nullptr,
                 nullptr, nullptr);
    fs::copy_file(src / "prefs.db", db);
    fs::copy_file(src / "prefs.db-wal", withSuffixForTest(db, "-wal"));
    sqlite3_close(raw);
    ASSERT_FALSE(fs::exists(withSuffixForTest(db, "-shm")));
    for (bool tmpUsable : {true, false}) {
        fs::path run = dir / (tmpUsable ? "a" : "b");
        fs::create_directories(run);
        fs::copy_file(db, run / "prefs.db");
        fs::copy_file(withSuffixForTest(db, "-wal"), run / "prefs.db-wal");
        std::string err = asUnprivileged(dir, [&]() -> std::string {
            // Points temporary files at a folder that does not exist, so no private copy can be
            // made. The variable is set in the child only and does not reach the parent or the
            // other case.
            if (!tmpUsable) ::setenv("TMPDIR", (run / "absent").c_str(), 1);
            ::chmod(run.c_str(), 0555);
            auto s = engine::PrefsStore::open(run / "prefs.db");
            // Reading 1000 here would mean that the main file was used without its log.
            if (tmpUsable && s->getInt("Coins") != 1050)
                return "read " + std::to_string(s->getInt("Coins")) + ": " + s->openReport();
            s->setInt("Coins", s->getInt("Coins") + 50);
            if (s->commit()) return "saved into a read-only folder";
            ::chmod(run.c_str(), 0755);
            if (tmpUsable) {
                if (auto e = commitsWithin(*s, 200); !e.empty()) return e;
            } else {
                // Here success is the failure: values read without the log are older, and saving
                // them would overwrite the newer 1050. The notice has to name the log as the
                // reason.
                if (commitsWithin(*s, 200).empty()) return "values read without the log were saved";
                if (s->notice().find("log") == std::string::npos) return "notice: " + s->notice();
            }
            s.reset();
            int coins = engine::PrefsStore::open(run / "prefs.db")->getInt("Coins");
            // With a private copy the run read 1050, added 50 and saved 1100. Without one nothing
            // was saved, so the file and its log still give 1050 now that the folder is writable.
            int want = tmpUsable ? 1100 : 1050;
            return coins == want ? "" : "file holds " + std::to_string(coins);
        });
        if (err == "skip") GTEST_SKIP() << "cannot drop root here";
        EXPECT_EQ(err, "") << (tmpUsable ? "private copy" : "no copy possible");
    }
}

// Saved keys: durable after the frame that wrote them, damaged files set aside, failed commits retried.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "TestSupport.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, db;
};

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
        f << "this is not a database at all, just some bytes" << std::string(5000, 'x');
    }
    auto s = engine::PrefsStore::open(db);
    EXPECT_NE(s->openReport().find("could not be read"), std::string::npos) << s->openReport();
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.db.damaged-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    s->setInt("Coins", 5);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Coins"), 5);
}

TEST_F(PrefsStoreTest, DamagedPageKeepsEveryRowThatCanStillBeRead) {
    {
        auto s = engine::PrefsStore::open(db);
        for (int i = 0; i < 3000; ++i) s->setInt("key" + std::to_string(100000 + i), i);
        ASSERT_TRUE(s->commit());
    }
    {
        // Fold the WAL into the main file so the damage lands in the table itself.
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto size = fs::file_size(db);
    ASSERT_GT(size, 8192u * 4);
    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size - 4096 - 100));  // inside a late leaf page
        std::string junk(600, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto s = engine::PrefsStore::open(db);
    ASSERT_FALSE(s->openReport().empty());
    EXPECT_GT(s->values().size(), 1000u) << s->openReport();
    EXPECT_EQ(s->getInt("key100000"), 0 + 0);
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
    EXPECT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse;", nullptr, nullptr, nullptr), SQLITE_OK)
        << "the failed commit left its transaction open";
    sqlite3_close(other);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(engine::PrefsStore::open(db)->getInt("Level2"), 1);
}

// No folder can be made for the file: the game plays on from memory, and once the folder can be
// made the values of this run are saved, not replaced by the new file's (empty) contents.
TEST_F(PrefsStoreTest, StoreThatCouldNotOpenKeepsItsValuesWhenTheFileAppears) {
    fs::path blocked = dir / "data";
    std::ofstream(blocked) << "a file where the folder should be";
    auto s = engine::PrefsStore::open(blocked / "prefs.db");
    s->setInt("Coins", 5);
    EXPECT_FALSE(s->commit());
    fs::remove(blocked);
    fs::create_directories(blocked);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(s->getInt("Coins"), 5);
    EXPECT_EQ(engine::PrefsStore::open(blocked / "prefs.db")->getInt("Coins"), 5);
}

// A frame that writes what is already stored commits nothing: no disk write for it.
TEST_F(PrefsStoreTest, WritingTheStoredValueAgainLeavesNothingToCommit) {
    auto s = engine::PrefsStore::open(db);
    s->setInt("Btn", 1);
    ASSERT_TRUE(s->commit());
    s->setInt("Btn", 1);
    EXPECT_FALSE(s->pending());
    s->setInt("Absent", 0);
    EXPECT_TRUE(s->pending()) << "a key written for the first time is saved, even as 0";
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
        FILE* out = fdopen(fds[0], "r");
        int acked = -1, v = 0;
        int wanted = 20 + static_cast<int>(rng() % 200);
        for (int n = 0; n < wanted && std::fscanf(out, "%d", &v) == 1; ++n) acked = v;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fclose(out);
        ASSERT_GE(acked, start) << "writer produced nothing in round " << round;
        auto s = engine::PrefsStore::open(db);
        EXPECT_TRUE(s->openReport().empty()) << "round " << round << ": " << s->openReport();
        EXPECT_GE(s->getInt("last"), acked) << "round " << round;
        EXPECT_GE(s->getInt("Coins"), acked);
        EXPECT_EQ(s->getInt("k" + std::to_string(acked % 50)) % 50, acked % 50);
        start = s->getInt("last") + 1;
    }
}

}  // namespace

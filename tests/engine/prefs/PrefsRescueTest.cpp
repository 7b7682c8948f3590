// Damage at every offset of a real store's first pages: every row the pages still hold is rescued,
// and a row under a name that cannot be trusted is never merged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/prefs/PageScan.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::int32_t> kStore = {
    {"Coins", 150}, {"Level1", 1},  {"Level2", 1}, {"Level3", 1}, {"Level4", 1}, {"Level5", 1},  {"Level6", 1},
    {"Level7", 1},  {"Bus", 2},     {"Bus2", 1},   {"Bus3", 1},   {"Bus3T", 2},  {"B3T2", 1},    {"Tyre", 3},
    {"B3Tyre3", 3}, {"SoundOn", 1}, {"Tilt", -1},  {"Mode", 4},   {"Units", 2},  {"Language", 3}};
constexpr std::size_t kPage = 4096;

bool known(const std::string& k) { return kStore.count(k) != 0; }

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class PrefsRescueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A tmpfs where there is one: thousands of repairs, each synced, must not wait on a disk.
        fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                        : fs::temp_directory_path();
        dir = base / ("qv-rescue-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    // The store as the game leaves it, its log folded in.
    std::string realStore(const std::map<std::string, std::int32_t>& rows) {
        {
            auto s = engine::PrefsStore::open(db);
            for (auto& [k, v] : rows) s->setInt(k, v);
            EXPECT_TRUE(s->commit());
        }
        std::string bytes = slurp(db);
        clear();
        return bytes;
    }
    void clear() {
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
    std::map<std::string, std::int32_t> openDamaged(const std::string& bytes, std::string* problem = nullptr) {
        clear();
        std::ofstream(db, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        auto s = engine::PrefsStore::open(db, nullptr, known);
        if (problem) *problem = s->problem();
        return s->values();
    }
    fs::path dir, db;
};

TEST_F(PrefsRescueTest, EveryRowThePagesStillHoldIsRescued) {
    const std::string good = realStore(kStore);
    ASSERT_EQ(good.size(), 3 * kPage) << "schema, table and key index: a page each";
    auto at = [&](const char* text, std::size_t from = 0) {
        std::size_t p = good.find(text, from);
        EXPECT_NE(p, std::string::npos) << text;
        return p;
    };
    std::size_t schemaSql = at("CREATE TABLE"), table = kPage, index = 2 * kPage;
    struct Case {
        std::string name;
        std::string bytes;
        bool allRows;           // the table's leaf is whole: every row must come back exact
        bool repaired = false;  // and the file is repaired, so the run saves
    };
    std::vector<Case> cases;
    auto damaged = [&](std::size_t from, std::size_t len, char c) {
        std::string b = good;
        std::memset(b.data() + from, c, len);
        return b;
    };
    cases.push_back({"zeroed header", damaged(0, 100, 0), true, true});
    cases.push_back({"zeroed page 1", damaged(0, kPage, 0), true, true});
    cases.push_back({"zeroed key index", damaged(index, kPage, 0), true, true});
    {
        std::string b = good;  // `key` -> `\x94ey`: passes the integrity check
        b[at("key", schemaSql)] = '\x94';
        cases.push_back({"column name", b, true, true});
    }
    {
        std::string b = good;  // the index still holds the intact name
        b[at("Coins", table)] = '\xff';
        cases.push_back({"damaged key name in the table", b, true, true});
    }
    {
        // One name turned into another known name, in the table or in the index: the other
        // half tells which is right.
        std::string t = good, i = good;
        t[at("Level1", table) + 5] = '7';
        i[at("Level1", index) + 5] = '7';
        cases.push_back({"known name in the table", t, true, true});
        cases.push_back({"known name in the index", i, true, true});
    }
    for (std::size_t i = schemaSql; i < schemaSql + 60; ++i)
        cases.push_back({"schema text", damaged(i, 1, '#'), true, true});
    for (std::size_t off = 0; off < 3 * kPage; ++off) {
        std::string b = good;
        b[off] = static_cast<char>(b[off] ^ 0x5a);
        cases.push_back({"byte " + std::to_string(off), b, off < table || off >= index});
    }
    {
        // A damaged name the index cannot correct is set aside, never merged.
        std::string b = damaged(index, kPage, 0);
        b[at("Coins", table)] = '\xff';
        std::string problem;
        auto got = openDamaged(b, &problem);
        EXPECT_EQ(got.count("Coins"), 0u);
        EXPECT_EQ(got.size(), kStore.size() - 1);
        for (auto& [k, v] : got) EXPECT_TRUE(known(k)) << k;
    }
    int partial = 0;
    for (auto& c : cases) {
        std::string problem;
        auto got = openDamaged(c.bytes, &problem);
        if (c.repaired) {
            EXPECT_EQ(problem, "") << c.name << ": not repaired";
        }
        int exact = 0;
        for (auto& [k, v] : got) {
            ASSERT_TRUE(known(k)) << c.name << ": merged a row under " << k;
            exact += kStore.at(k) == v;
        }
        if (c.allRows) {
            EXPECT_EQ(exact, int(kStore.size())) << c.name;
        } else {
            // One changed byte in the table's leaf costs at most the row it lands in, except in
            // the page's own header, where a cell count or pointer can hide more.
            std::size_t inPage = c.name.size() > 5 ? std::stoul(c.name.substr(5)) - table : 0;
            if (inPage >= 8 + 2 * kStore.size()) {
                EXPECT_GE(exact, int(kStore.size()) - 1) << c.name;
            }
            partial += exact < int(kStore.size());
        }
    }
    RecordProperty("table-leaf offsets costing a row", partial);
}

// A multi-page table: a zeroed leaf costs its own rows and no more; a zeroed interior or header none.
TEST_F(PrefsRescueTest, AZeroedPageCostsOnlyTheRowsOnIt) {
    std::map<std::string, std::int32_t> rows;
    for (int i = 0; i < 3000; ++i) rows["key" + std::to_string(100000 + i)] = i;
    const std::string good = realStore(rows);
    const std::size_t pages = good.size() / kPage;
    ASSERT_GT(pages, 20u);
    // The key index spans interior pages too; every name in it is read for the cross-check.
    EXPECT_EQ(engine::pagescan::scanBytes(good, {}).index.size(), rows.size());
    for (std::size_t page : {std::size_t(1), pages / 2, pages - 2}) {
        std::string b = good;
        std::memset(b.data() + (page - 1) * kPage, 0, kPage);
        // The healthy page's own rows, read from it alone, are what zeroing it may cost.
        std::string alone(good.size(), '\0');
        std::memcpy(alone.data() + (page - 1) * kPage, good.data() + (page - 1) * kPage, kPage);
        std::set<std::string> onPage;
        for (auto& [id, row] : engine::pagescan::scanBytes(alone, {}).rows) onPage.insert(row.first);
        clear();
        std::ofstream(db, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
        auto s = engine::PrefsStore::open(db);
        for (auto& [k, v] : rows)
            if (!onPage.count(k)) {
                ASSERT_EQ(s->getInt(k), v) << "page " << page << ": " << k << "\n" << s->openReport();
            }
        EXPECT_EQ(s->values().size(), rows.size() - onPage.size()) << "page " << page;
    }
}

}  // namespace

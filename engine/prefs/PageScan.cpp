#include "engine/prefs/PageScan.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace engine::pagescan {

namespace {
using Bytes = std::string_view;

std::uint32_t be(Bytes b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// An SQLite varint at `at`, bounded by `end`; false when it runs past the end.
bool varint(Bytes b, std::size_t& at, std::size_t end, std::int64_t& out) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        auto c = static_cast<unsigned char>(b[at++]);
        if (i == 8) {
            out = static_cast<std::int64_t>((v << 8) | c);
            return true;
        }
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) break;
    }
    out = static_cast<std::int64_t>(v);
    return true;
}

int intSize(std::int64_t type) {
    static constexpr int kSizes[] = {0, 1, 2, 3, 4, 6, 8};
    return type >= 1 && type <= 6 ? kSizes[type] : type == 8 || type == 9 ? 0 : -1;
}

// A two-column record (text, integer) filling exactly [at, end).
bool textIntRecord(Bytes b, std::size_t at, std::size_t end, std::string& key, std::int64_t& value) {
    std::size_t p = at;
    std::int64_t hdr = 0, t1 = 0, t2 = 0;
    if (!varint(b, p, end, hdr) || hdr < 3 || hdr > 20 || at + std::size_t(hdr) > end) return false;
    std::size_t body = at + std::size_t(hdr);
    if (!varint(b, p, body, t1) || !varint(b, p, body, t2) || p != body) return false;
    if (t1 < 13 || t1 % 2 == 0) return false;
    int vs = intSize(t2);
    auto klen = static_cast<std::size_t>((t1 - 13) / 2);
    if (vs < 0 || body + klen + std::size_t(vs) != end) return false;
    key.assign(b.substr(body, klen));
    if (t2 >= 8) {
        value = t2 - 8;
        return true;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < vs; ++i) v = (v << 8) | static_cast<unsigned char>(b[body + klen + std::size_t(i)]);
    int shift = 64 - 8 * vs;  // sign-extend big-endian two's complement
    value = static_cast<std::int64_t>(v << shift) >> shift;
    return true;
}

struct Layout {
    std::size_t pageSize = 0, usable = 0;
};

void scanPage(Bytes page, std::uint32_t number, Layout l, Scan& out) {
    std::size_t h = number == 1 ? 100 : 0;
    if (page.size() < l.pageSize || h + 12 > l.usable) return;
    auto type = static_cast<unsigned char>(page[h]);
    bool leaf = type == 0x0D || type == 0x0A;
    if (!leaf && type != 0x02) return;  // table interior pages hold no rows
    std::size_t hdr = leaf ? 8 : 12;
    std::size_t cells = be(page, h + 3, 2);
    std::size_t first = h + hdr + 2 * cells;
    if (first > l.usable) return;
    // Payloads larger than these spill onto overflow pages; saved keys never do.
    std::size_t maxTable = l.usable - 35, maxIndex = (l.usable - 12) * 64 / 255 - 23;
    for (std::size_t i = 0; i < cells; ++i) {
        std::size_t at = be(page, h + hdr + 2 * i, 2);
        if (at < first || at >= l.usable) continue;
        if (type == 0x02) at += 4;  // left child page number
        std::int64_t len = 0, rowid = 0, value = 0;
        std::string key;
        if (!varint(page, at, l.usable, len) || len < 0) continue;
        if (type == 0x0D) {
            if (std::size_t(len) > maxTable || !varint(page, at, l.usable, rowid)) continue;
            if (at + std::size_t(len) > l.usable || !textIntRecord(page, at, at + std::size_t(len), key, value))
                continue;
            out.rows.emplace(rowid, std::make_pair(std::move(key), value));
        } else {
            if (std::size_t(len) > maxIndex || at + std::size_t(len) > l.usable) continue;
            if (!textIntRecord(page, at, at + std::size_t(len), key, value)) continue;
            out.index.emplace(value, std::move(key));
        }
    }
}

bool validSize(std::size_t s) { return s >= 512 && s <= 65536 && (s & (s - 1)) == 0; }

// The file's pages with the log's last committed version of each page put in.
std::vector<Bytes> pagesOf(Bytes db, Bytes wal, std::size_t ps) {
    std::vector<Bytes> pages;
    for (std::size_t at = 0; at + ps <= db.size(); at += ps) pages.push_back(db.substr(at, ps));
    if (wal.size() < 32 || (be(wal, 0, 4) & ~1u) != 0x377f0682u || be(wal, 8, 4) != ps) return pages;
    std::map<std::uint32_t, Bytes> committed, open;
    for (std::size_t at = 32; at + 24 + ps <= wal.size(); at += 24 + ps) {
        // A frame from an older round of the log carries other salts: it is not part of this one.
        if (wal.substr(at + 8, 8) != wal.substr(16, 8)) break;
        std::uint32_t pg = be(wal, at, 4);
        if (pg == 0) break;
        open[pg] = wal.substr(at + 24, ps);
        if (be(wal, at + 4, 4) != 0) {  // a commit frame: everything up to here counts
            for (auto& [n, p] : open) committed[n] = p;
            open.clear();
        }
    }
    for (auto& [n, p] : committed) {
        if (n > pages.size()) pages.resize(n);
        pages[n - 1] = p;
    }
    return pages;
}

std::set<std::uint32_t> freePages(Bytes db, const std::vector<Bytes>& pages, Layout l) {
    std::set<std::uint32_t> out;
    if (db.size() < 100) return out;
    std::uint32_t trunk = be(db, 32, 4);
    for (std::size_t guard = 0; trunk >= 1 && trunk <= pages.size() && guard < pages.size(); ++guard) {
        Bytes t = pages[trunk - 1];
        if (t.size() < l.pageSize || !out.insert(trunk).second) break;
        std::size_t n = be(t, 4, 4);
        for (std::size_t i = 0; i < n && 8 + 4 * i + 4 <= l.usable; ++i) out.insert(be(t, 8 + 4 * i, 4));
        trunk = be(t, 0, 4);
    }
    return out;
}
}  // namespace

Scan scanBytes(Bytes db, Bytes wal) {
    // The header's page size first; when it is damaged, every size, keeping whichever reads most.
    std::vector<std::size_t> sizes;
    std::size_t stated = db.size() >= 100 ? be(db, 16, 2) : 0;
    if (stated == 1) stated = 65536;
    bool headerSize = validSize(stated);
    if (headerSize) sizes.push_back(stated);
    if (wal.size() >= 32 && validSize(be(wal, 8, 4)) && be(wal, 8, 4) != stated) sizes.push_back(be(wal, 8, 4));
    for (std::size_t s = 512; s <= 65536; s *= 2)
        if (s != stated) sizes.push_back(s);
    Scan best;
    auto tryLayout = [&](Layout l, bool trusted) {
        auto pages = pagesOf(db, wal, l.pageSize);
        // Free pages may hold older copies of live rows: they only fill row ids nothing else has.
        auto freed = trusted ? freePages(db, pages, l) : std::set<std::uint32_t>{};
        Scan s;
        for (bool late : {false, true})
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (freed.count(std::uint32_t(i + 1)) == late) scanPage(pages[i], std::uint32_t(i + 1), l, s);
        if (s.rows.size() > best.rows.size()) best = std::move(s);
    };
    for (std::size_t ps : sizes) {
        bool trusted = headerSize && ps == stated;
        auto reserved = trusted ? static_cast<unsigned char>(db[20]) : 0u;
        if (reserved > 0 && reserved < 64) tryLayout({ps, ps - reserved}, trusted);
        tryLayout({ps, ps}, trusted);  // a damaged reserved-space byte must not shrink every page
    }
    return best;
}

Scan scanFile(const std::filesystem::path& db) {
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::filesystem::path wal = db;
    wal += "-wal";
    std::string a = slurp(db), b = slurp(wal);
    return scanBytes(a, b);
}

}  // namespace engine::pagescan

/*
 * Reads compiled catalogues into a map from source text to translation and answers lookups in the
 * player's language. GameTranslator::find() asks current() for a catalogue, which asks language()
 * for the code and loads that language's file on first need. Loaded catalogues, failed loads
 * included, stay in loaded_, so each language is read from disk at most once per translator.
 */
#include "game/services/text/Translations.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

struct Reader {
    const std::string& bytes;
    bool swap = false;
    std::optional<std::uint32_t> word(std::size_t at) const {
        // Testing the offset first keeps the subtraction from wrapping below zero.
        if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
        std::uint32_t v;
        // Copied rather than read through a pointer, since an offset from the file need not be
        // aligned.
        std::memcpy(&v, bytes.data() + at, 4);
        if (swap) v = __builtin_bswap32(v);
        return v;
    }
    // The string of table entry i (length, offset pairs), if it lies inside the file.
    std::optional<std::string> entry(std::uint32_t table, std::uint32_t i) const {
        // Widened before multiplying, so a large index cannot overflow 32 bits where size_t is
        // wider. Each entry takes 8 bytes: the length, then the offset.
        auto len = word(std::size_t(table) + std::size_t(i) * 8);
        auto off = word(std::size_t(table) + std::size_t(i) * 8 + 4);
        if (!len || !off || *off > bytes.size() || bytes.size() - *off < *len) return std::nullopt;
        return bytes.substr(*off, *len);
    }
};

}  // namespace

Catalogue::Load Catalogue::parse(const std::string& bytes, const std::string& name) {
    Reader r{bytes};
    auto magic = r.word(0);
    // A file written in the other byte order shows the mark reversed; from then on every word is
    // swapped.
    if (magic && *magic == __builtin_bswap32(kMagic)) r.swap = true;
    if (!magic || (*magic != kMagic && !r.swap)) return {std::nullopt, name + ": not a compiled catalogue"};
    auto count = r.word(8), originals = r.word(12), translations = r.word(16);
    if (!count || !originals || !translations) return {std::nullopt, name + ": header cut short"};
    // Each text needs an 8-byte entry in both tables, 16 bytes in all, so a 1600-byte file can
    // hold no more than 100. This bounds the loop before it starts.
    if (*count > bytes.size() / 16) return {std::nullopt, name + ": claims more texts than it can hold"};
    Catalogue c;
    // If a key comes twice, the first text stays, because emplace does not overwrite.
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto from = r.entry(*originals, i), to = r.entry(*translations, i);
        if (!from || !to) return {std::nullopt, name + ": text " + std::to_string(i + 1) + " lies outside the file"};
        if (from->empty()) continue;  // the header entry
        // Plural forms come as NUL-separated variants; the first of each is enough for us.
        std::string key = from->substr(0, from->find('\0')), text = to->substr(0, to->find('\0'));
        // An original that starts with a NUL would give every empty label a text.
        if (!key.empty() && !text.empty()) c.texts_.emplace(std::move(key), std::move(text));
    }
    return {std::move(c), {}};
}

Catalogue::Load Catalogue::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot be read"};
    std::ostringstream all;
    // An empty file leaves the buffer empty, and parse() then rejects it for lacking the mark.
    all << in.rdbuf();
    return parse(all.str(), file.string());
}

const std::string* Catalogue::find(const std::string& source) const {
    auto it = texts_.find(source);
    return it == texts_.end() ? nullptr : &it->second;
}

std::filesystem::path cataloguePath(const std::filesystem::path& dir, const std::string& code) {
    return dir / code / "LC_MESSAGES" / (std::string(kCatalogueName) + ".mo");
}

GameTranslator::GameTranslator(PrefsSource prefs, std::vector<std::filesystem::path> dirs)
    : prefs_(prefs), dirs_(std::move(dirs)) {}

std::string GameTranslator::language() const {
    const engine::PrefsStore& prefs = prefs_();
    int saved = prefs.getInt(keys::Language);
    // The language is worked out again only when the saved number differs from the last one seen.
    if (saved != saved_) {
        saved_ = saved;
        language_ = shownLanguage(prefs);
    }
    return language_;
}

const Catalogue* GameTranslator::current() const {
    const std::string& l = language();
    if (l == "en") return nullptr;
    // The empty slot goes in before loading, so a failure is remembered and its warning is not
    // repeated. Map nodes do not move, so the pointer returned below stays valid when other
    // languages are added.
    auto [it, fresh] = loaded_.try_emplace(l);
    if (fresh) {
        std::error_code ec;
        std::string error;
        for (const auto& dir : dirs_) {
            auto path = cataloguePath(dir, l);
            if (!std::filesystem::exists(path, ec)) continue;
            Catalogue::Load load = Catalogue::read(path);
            it->second = std::move(load.catalogue);
            error = load.error;
            // The first file found decides, even a damaged one; later folders are not tried.
            break;
        }
        if (!it->second)
            engine::log::warn("no {} texts ({}); showing English", l, error.empty() ? "catalogue not found" : error);
    }
    return it->second ? &*it->second : nullptr;
}

const std::string* GameTranslator::find(const std::string& source) const {
    const Catalogue* c = current();
    return c ? c->find(source) : nullptr;
}

}  // namespace game

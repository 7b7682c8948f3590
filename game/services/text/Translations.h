// The translated texts: compiled gettext catalogues (.mo) read by our own small reader, so that
// the desktop, the package and the web build (which has no C library catalogues) look up alike.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Translate.h"
#include "game/services/settings/PlayerChoice.h"

namespace engine {
class PrefsStore;
}

namespace game {

inline constexpr const char* kCatalogueName = "quorvant";

class Catalogue {
public:
    // The whole file or nothing: a damaged one yields an error naming the file and what is wrong.
    struct Load;
    static Load read(const std::filesystem::path& file);
    static Load parse(const std::string& bytes, const std::string& fileName);

    const std::string* find(const std::string& source) const;
    std::size_t size() const { return texts_.size(); }
    const std::unordered_map<std::string, std::string>& texts() const { return texts_; }

private:
    std::unordered_map<std::string, std::string> texts_;
};

struct Catalogue::Load {
    std::optional<Catalogue> catalogue;
    std::string error;
};

// <dir>/<code>/LC_MESSAGES/quorvant.mo
std::filesystem::path cataloguePath(const std::filesystem::path& localeDir, const std::string& code);

// Follows the saved "Language" (or the system's) as it changes: the next text shown uses it.
// A language whose catalogue is missing or damaged shows English, with one warning.
class GameTranslator : public engine::Translator {
public:
    // The first folder holding a language's catalogue is used.
    // `prefs` is asked each time: the engine may swap its store after this is made.
    using PrefsSource = std::function<const engine::PrefsStore&()>;
    GameTranslator(PrefsSource prefs, std::vector<std::filesystem::path> localeDirs);
    const std::string* find(const std::string& source) const override;
    std::string language() const;  // "en", "de", "fr"

private:
    const Catalogue* current() const;
    PrefsSource prefs_;
    std::vector<std::filesystem::path> dirs_;
    mutable int saved_ = -1;  // the "Language" value the choice below was made for
    mutable std::string language_ = "en";
    mutable std::map<std::string, std::optional<Catalogue>> loaded_;
};

}  // namespace game

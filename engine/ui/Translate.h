// Shown text goes through one translator the game installs; the engine knows only this interface.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Translator {
public:
    virtual ~Translator() = default;
    // The translation of `source` in the language in use, or null when there is none.
    virtual const std::string* find(const std::string& source) const = 0;
};

// Marks a text for scripts/update-po.sh where it is translated later, through tr().
constexpr const char* N_(const char* source) { return source; }

// Null puts the source texts back. The translator must outlive its installation.
void setTranslator(const Translator* t);
const Translator* translator();

// The translation of `source`, else `source` itself.
const std::string& tr(const std::string& source);

// Translates `format` as a whole, then puts args[i] where it says {i+1}: word order is the
// translation's, so "Level {1}" can become "{1}. Level".
std::string trf(const std::string& format, std::initializer_list<std::string_view> args);
// The substitution alone, for a format already translated.
std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace engine

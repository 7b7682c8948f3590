/*
 * Looks text up in the installed translator, falls back to the source, and fills numbered
 * placeholders after translation.
 */
#include "engine/ui/Translate.h"

namespace engine {

namespace {
const Translator* installed = nullptr;
}

void setTranslator(const Translator* t) { installed = t; }
const Translator* translator() { return installed; }

// The result refers to the argument itself when nothing is found, so a temporary passed in must
// not be outlived by the reference.
const std::string& tr(const std::string& source) {
    if (!installed || source.empty()) return source;
    const std::string* t = installed->find(source);
    return t ? *t : source;
}

// Goes over the format once, so a {1} inside an argument stays as typed. With two arguments, {3}
// is copied through unchanged.
std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        // {N} with a single digit: nothing shown needs more than nine values.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '1' &&
            format[i + 1] <= '9') {
            std::size_t n = std::size_t(format[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string trf(const std::string& format, std::initializer_list<std::string_view> args) {
    return fillFormat(tr(format), args);
}

}  // namespace engine

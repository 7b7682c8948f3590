/*
 * Reads a picture file whole and hands its bytes, name and texts to the page's qvShare, which
 * answers whether a share sheet was shown.
 */
#ifdef __EMSCRIPTEN__
#include "app/WebShare.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/services/share/ShareToast.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace app::web {

bool BrowserShare::share(const game::ShareRequest& request, engine::Scene& scene) {
    std::ifstream in(request.filePath, std::ios::binary);
    std::vector<char> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators read the buffer directly and leave the stream's state alone, so this catches a
    // file that did not open; an empty one is caught next.
    if (!in.good() && !in.eof()) return false;
    if (png.empty()) return false;
    std::string name = std::filesystem::path(request.filePath).filename().string();
    // The page copies the bytes out at once, so the buffer need not outlive the call.
    int shown = EM_ASM_INT(
        {
            return Module.qvShare(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), UTF8ToString($3), UTF8ToString($4),
                                  UTF8ToString($5));
        },
        png.data(), int(png.size()), name.c_str(), request.mimeType.c_str(), request.text.c_str(),
        request.subject.c_str());
    if (!shown) game::ShareToast::post(scene, "Picture downloaded: " + name, 4.0);
    // A download counts as success too; false means there was no picture to hand over.
    return true;
}

}  // namespace app::web
#endif

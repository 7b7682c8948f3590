// Writes a burst of keys one frame at a time and reports each value once its commit returned,
// so the crash test can kill it mid-burst and check nothing acknowledged was lost.
// With --open it only opens the store (repairing a damaged file) and says when it starts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--open") {
        std::printf("o");
        std::fflush(stdout);
        auto store = engine::PrefsStore::open(argv[2]);
        return store->problem().empty() ? 0 : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: prefs_writer DB COUNT [START]\n");
        return 2;
    }
    auto store = engine::PrefsStore::open(argv[1]);
    int count = std::atoi(argv[2]);
    int start = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int i = start; i < start + count; ++i) {
        // One "frame": a few keys change together.
        store->setInt("k" + std::to_string(i % 50), i);
        store->setInt("Coins", i);
        store->setInt("last", i);
        if (store->commit()) {
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    return 0;
}

// An SQLite VFS over the default one that fails on command, as a full disk or a read-only folder would.
#pragma once

namespace testvfs {

enum class Mode {
    Normal,
    Full,      // every write and truncate fails with SQLITE_FULL
    ReadOnly,  // files open read-only; a file that does not exist cannot be created
};

void setMode(Mode m);
// Registers the VFS on first use; pass this name to PrefsStore::open.
const char* name();

}  // namespace testvfs

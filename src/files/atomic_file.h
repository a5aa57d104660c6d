#pragma once
// Files are written whole to a temporary file in the target's folder and then
// renamed over the target, so a failure (full disk, no permission) never
// leaves a partial file and never destroys an older file of that name.

#include <string>
#include <string_view>

namespace af {

// The system calls a replace makes, each of which a test can make fail.
// Each returns what the call returns (-1 with errno set on failure).
struct ReplaceCalls {
    int (*openUnnamed)(const char* folder, unsigned mode);  // open(O_TMPFILE)
    int (*openNamed)(char* nameTemplate);                   // mkstemp
    int (*changeMode)(int fd, unsigned mode);               // fchmod
    long (*write)(int fd, const char* bytes, unsigned long size);
    int (*sync)(int fd);  // fsync, of the file and of its folder
    int (*close)(int fd);
    int (*giveName)(int fd, const char* name);  // linkat of an unnamed file
    int (*rename)(const char* from, const char* to);
    int (*openFolder)(const char* folder);
};
const ReplaceCalls& systemReplaceCalls();

// Replaces the file `path` with `bytes`. Throws FatalError with the
// player-facing message when the file cannot be written; nothing is left
// behind then, and the old file is as it was.
//
// The new file is written and synced without a name where the file system
// allows it, and named only just before the rename, so that a run killed
// during the write leaves nothing behind; the folder is synced after the
// rename, so that the new name outlives a power cut. It gets the old file's
// mode (a new one the umask's), and its owner and group where the runner may
// give them (root). A target that exists and that the runner may
// not write is refused, as the old system refused it; a symbolic link is
// written through, replacing the file it names; what is no file (a pipe, a
// device, a folder), also behind a link, is refused and left as it is.
void replaceFile(const std::string& path, std::string_view bytes,
                 const ReplaceCalls& calls = systemReplaceCalls());

}  // namespace af

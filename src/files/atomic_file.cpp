#include "files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/run_end.h"
#include "files/os_errors.h"

namespace af {
namespace {

[[noreturn]] void fail(int error, FileAction action, const std::string& path) {
    throw FatalError(fileErrorMessage(error, action, path));
}

// The name must name a file: an empty name, or one ending in a slash, would
// otherwise turn into a folder or a hidden file of the folder.
bool namesAFile(const std::string& path) {
    return !path.empty() && path.back() != '/';
}

// While the temporary file exists, the signals that end the program wait,
// and so does a stop (a stopped program may be killed): a run ended by one
// leaves no temporary file behind. They come once it is renamed or removed.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace

const ReplaceCalls& systemReplaceCalls() {
    static constexpr ReplaceCalls calls{
        [](const char* folder, unsigned mode) {
            return ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
        },
        [](char* nameTemplate) { return ::mkostemp(nameTemplate, O_CLOEXEC); },
        [](int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); },
        [](int fd, const char* bytes, unsigned long size) -> long {
            return ::write(fd, bytes, size);
        },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](int fd, const char* name) {
            // Through /proc, which needs no privilege, unlike AT_EMPTY_PATH.
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
        },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* folder) { return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
    };
    return calls;
}

namespace {

// The file a name stands for: a symbolic link is followed to the file it
// names (which need not exist yet), so that the link stays a link. Where
// the name found is no link, `found` tells whether it exists and `info`
// holds what stat would say of it; otherwise `found` is empty.
std::string fileBehind(const std::string& path, std::optional<bool>& found, struct stat& info) {
    std::string name = path;
    for (int links = 0; links < 40; ++links) {
        if (::lstat(name.c_str(), &info) != 0) {
            // stat fails alike on a name lstat cannot reach.
            found = false;
            return name;
        }
        if (!S_ISLNK(info.st_mode)) {
            found = true;
            return name;
        }
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return name;
        target.resize(static_cast<std::size_t>(length));
        const auto slash = name.rfind('/');
        name = target.front() == '/' || slash == std::string::npos
                   ? target
                   : name.substr(0, slash + 1) + target;
    }
    return name;  // a loop of links: the rename is refused as the system refuses it
}

// A file system without unnamed files says so in one of these.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Writes `bytes` through calls.write, resuming after partial writes and
// signals.
int writeWhole(const ReplaceCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long n = calls.write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n == 0 ? EIO : errno;
        }
    }
    return 0;
}

// A name for the temporary file, short whatever the target's length, so
// any name the system takes can be written.
std::string temporaryName(const std::string& folder, unsigned attempt) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t seed =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15u);
    std::string name = folder + ".af.";
    for (int i = 0; i < 6; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        name += letters[(seed >> 33) % (sizeof letters - 1)];
    }
    return name;
}

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes, const ReplaceCalls& calls) {
    if (!namesAFile(path)) throw FatalError("Bad file name");
    if (path.find('\0') != std::string::npos) throw FatalError("Bad file name");

    std::optional<bool> found;
    struct stat old = {};
    const std::string target = fileBehind(path, found, old);
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool exists = found ? *found : ::stat(target.c_str(), &old) == 0;
    // A write-protected file is refused as the old system refused to open it
    // for writing, though the folder would let it be replaced.
    if (exists && S_ISREG(old.st_mode) && ::access(target.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EPERM))
        throw FatalError("Path/File access error");
    // Only a file is replaced: a pipe or a device (a link may name one, such
    // as /dev/null) would be renamed over, a folder cannot be.
    if (exists && !S_ISREG(old.st_mode)) throw FatalError("Path/File access error");
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);

    // Until the rename, or the removal that comes before fail() throws.
    const EndingSignalsHeld held;
    std::string temp;  // empty while the file has no name
    int error = 0;
    // Written without a name where the system allows it, and named through
    // /proc just before the rename; on a file system without unnamed files,
    // or where there is no /proc to name one through (a chroot), under a
    // temporary name from the start.
    for (bool unnamed = true;; unnamed = false) {
        int fd = unnamed ? calls.openUnnamed(folder.empty() ? "." : folder.c_str(), mode) : -1;
        if (!unnamed || (fd < 0 && noUnnamedFiles(errno))) {
            unnamed = false;
            temp = folder + ".af.XXXXXX";
            fd = calls.openNamed(temp.data());
        }
        if (fd < 0) fail(errno, FileAction::write, path);
        // A file of another owner keeps its owner and group where the runner
        // may give them (root, as under sudo): the old system wrote the file
        // in place, and a run as root must not leave a user a result they
        // cannot write. Elsewhere the new file is the runner's, as any new
        // file is.
        if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not the runner's to give.
        }
        // mkstemp makes the file private and the umask may have taken bits
        // of the old file's mode: the replaced file gets the mode it should
        // have.
        if ((!temp.empty() || (mode & mask) != 0) && calls.changeMode(fd, mode) != 0) error = errno;
        if (error == 0) error = writeWhole(calls, fd, bytes);
        if (error == 0 && calls.sync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
        if (error == 0 && temp.empty()) {
            for (unsigned attempt = 0; error == 0 && temp.empty(); ++attempt) {
                std::string name = temporaryName(folder, attempt);
                if (calls.giveName(fd, name.c_str()) == 0)
                    temp = std::move(name);
                else if (errno != EEXIST || attempt == 100)
                    error = errno;
            }
        }
        if (calls.close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        // No /proc to name it through: the unnamed file is gone with its
        // descriptor, and the next round writes a named one. (A folder gone
        // meanwhile fails there with its own message.)
        if (!(unnamed && temp.empty() && error == ENOENT)) break;
        error = 0;
    }
    if (error == 0 && calls.rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        if (!temp.empty()) ::unlink(temp.c_str());
        fail(error, FileAction::write, path);
    }
    // The new name is only as lasting as the folder that holds it.
    // A folder the runner may not read cannot be synced; it is still written.
    const int folderFd = calls.openFolder(folder.empty() ? "." : folder.c_str());
    if (folderFd < 0 && errno != EACCES) error = errno;
    if (folderFd >= 0) {
        if (calls.sync(folderFd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
        calls.close(folderFd);
    }
    if (error != 0) fail(error, FileAction::write, path);
}

}  // namespace af

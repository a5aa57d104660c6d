#include "files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/run_end.h"
#include "base/write_all.h"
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

constexpr std::size_t maxFileBytes = 64u << 20;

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

void replaceFile(const std::string& path, std::string_view bytes) {
    if (!namesAFile(path)) throw FatalError("Bad file name");
    if (path.find('\0') != std::string::npos) throw FatalError("Bad file name");

    // The temporary name is short whatever the target's length, so any name
    // the system takes can be written.
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temp = folder + ".af.XXXXXX";

    // Until the rename, or the removal that comes before fail() throws.
    const EndingSignalsHeld held;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(errno, FileAction::write, path);

    // mkstemp makes the file private; a replaced file gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat old = {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);

    int error = writeAll(fd, bytes) ? 0 : errno;
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(error, FileAction::write, path);
    }
}

std::string readWholeFile(const std::string& path) {
    if (path.empty()) throw FatalError("Bad file name or number");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno, FileAction::read, path);
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw FatalError("Path/File access error");
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            fail(error, FileAction::read, path);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // A device such as /dev/zero never ends; no text file of ours is this big.
        if (content.size() > maxFileBytes) {
            ::close(fd);
            throw FatalError("Path/File access error");
        }
    }
    ::close(fd);
    return content;
}

}  // namespace af

#include "files/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/run_end.h"
#include "files/os_errors.h"

namespace af {
namespace {

[[noreturn]] void fail(int error, const std::string& path) {
    throw FatalError(fileErrorMessage(error, FileAction::read, path));
}

}  // namespace

ReadableFile::ReadableFile(const std::string& path) : path_(path) {
    if (path.empty()) throw FatalError("Bad file name or number");
    // Without O_NONBLOCK the open of a FIFO waits for a writer; O_NOCTTY keeps
    // a terminal named here from becoming ours.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) fail(errno, path);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        fail(error, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw FatalError("Path/File access error");
    }
    // A regular file never blocks, but reads are meant to wait, not to fail
    // with EAGAIN (a file on a network share may be slow).
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    size_ = static_cast<std::uint64_t>(info.st_size);
}

ReadableFile::~ReadableFile() {
    ::close(fd_);
}

std::size_t ReadableFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + got, buffer.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, path_);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace af

#include "files/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/run_end.h"
#include "files/os_errors.h"

namespace af {
ReadableFile::ReadableFile(const std::string& path) {
    std::string problem = openAt(path);
    if (!problem.empty()) throw FatalError(std::move(problem));
}

std::unique_ptr<ReadableFile> ReadableFile::open(const std::string& path, std::string& problem) {
    std::unique_ptr<ReadableFile> file(new ReadableFile());
    problem = file->openAt(path);
    if (!problem.empty()) return nullptr;
    return file;
}

std::string ReadableFile::openAt(const std::string& path) {
    path_ = path;
    if (path.empty()) return "Bad file name or number";
    // Without O_NONBLOCK the open of a FIFO waits for a writer; O_NOCTTY keeps
    // a terminal named here from becoming ours.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return fileErrorMessage(errno, FileAction::read, path);
    struct stat info = {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        return fileErrorMessage(error, FileAction::read, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return "Path/File access error";
    }
    // A regular file never blocks, but reads are meant to wait, not to fail
    // with EAGAIN (a file on a network share may be slow). O_NONBLOCK is the
    // only status flag the open set, so none is what is left.
    ::fcntl(fd_, F_SETFL, 0);
    size_ = static_cast<std::uint64_t>(info.st_size);
    return {};
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadableFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + got, buffer.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FatalError(fileErrorMessage(errno, FileAction::read, path_));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace af

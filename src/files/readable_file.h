#pragma once
// Files the program reads (the fleet file, forecast.txt) are taken only when
// they are regular files. A FIFO would hold the open until someone writes to
// it, a device such as /dev/zero never ends and a folder has no text: each is
// refused at once with a message instead of waited on or read for ever.
//
// Reading goes a piece at a time from any offset, so that a caller keeps no
// more of a big file than it needs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace af {

class ReadableFile {
public:
    // Throws FatalError with the player-facing message when `path` (a path on
    // disk) cannot be opened or is no regular file.
    explicit ReadableFile(const std::string& path);
    // The same without throwing: nothing, and the message in `problem`, when
    // it cannot be opened (a missing forecast.txt is the usual case).
    static std::unique_ptr<ReadableFile> open(const std::string& path, std::string& problem);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when it was opened.
    std::uint64_t size() const { return size_; }

    // Up to buffer.size() bytes from `offset`; fewer only where the file ends.
    // Throws FatalError when the system cannot read it.
    std::size_t readAt(std::uint64_t offset, std::span<char> buffer) const;

private:
    ReadableFile() = default;
    // Opens `path`; the message when it cannot, with nothing left open.
    std::string openAt(const std::string& path);

    int fd_ = -1;
    std::string path_;
    std::uint64_t size_ = 0;
};

}  // namespace af

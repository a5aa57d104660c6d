#pragma once
// A pipe for feeding keys to a display or reading what it wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/terminal.h"

namespace af::test {

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe() {
        closeWriteEnd();
        ::close(readEnd);
    }
    void send(const std::string& bytes) const {
        EXPECT_EQ(::write(writeEnd, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void closeWriteEnd() {
        if (writeEnd >= 0) ::close(writeEnd);
        writeEnd = -1;
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

// What has arrived on `fd` so far, waiting a little for stragglers.
inline std::string drain(int fd) {
    std::string all;
    std::array<char, 4096> buffer;
    for (;;) {
        const ReadResult r = readBytes(fd, buffer, 100);
        if (r.outcome != ReadOutcome::data) return all;
        all.append(buffer.data(), r.size);
    }
}

}  // namespace af::test

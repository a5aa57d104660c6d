#pragma once
// A pipe for feeding keys to a display or reading what it wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "platform/terminal/terminal.h"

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

// What arrives on `fd` until it holds `wanted`, or whatever came within
// `limit` when it never does.
inline std::string readUntil(int fd, std::string_view wanted,
                             std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::string all;
    std::array<char, 4096> buffer;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (all.find(wanted) == std::string::npos) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const ReadResult r = readBytes(fd, buffer, static_cast<int>(left.count()));
        if (r.outcome == ReadOutcome::data) all.append(buffer.data(), r.size);
        if (r.outcome == ReadOutcome::ended) break;
    }
    return all;
}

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

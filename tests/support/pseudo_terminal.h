#pragma once
// A pseudo-terminal standing for the user's terminal: the slave side is what
// the program writes to and reads keys from, the master side the terminal
// emulator, where keys are typed and what was written arrives. A thread may
// read the master all the time, as an emulator does, so that a large frame
// never blocks its writer. Used by the benchmarks too, so no test framework
// here: what can fail says so in its result.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace af::test {

// What becomes of the bytes written to the terminal.
enum class PtyOutput {
    unread,   // left at the master: nobody reads them unless the test does
    kept,     // read all the time and kept for output()
    dropped,  // read all the time and thrown away (a benchmark's emulator)
};

struct PseudoTerminal {
    int master = -1;
    int slave = -1;

    PseudoTerminal(int rows, int columns, PtyOutput handling = PtyOutput::kept) {
        winsize size = sizeOf(rows, columns);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            master = slave = -1;
            return;
        }
        if (handling == PtyOutput::unread) return;
        // The reader holds the lock while it reads: a read must never wait
        // with it held.
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        reader_ = std::thread([this, keep = handling == PtyOutput::kept] { readAll(keep); });
    }
    ~PseudoTerminal() {
        stopReading();
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool opened() const { return master >= 0; }

    // Everything written to the terminal since the last call. Written bytes
    // reach the master a moment later, so it waits for a quiet spell.
    std::string output() {
        using namespace std::chrono_literals;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            std::this_thread::sleep_for(2ms);
            const std::lock_guard<std::mutex> held(lock_);
            int pending = 0;
            const auto now = std::chrono::steady_clock::now();
            if (::ioctl(master, FIONREAD, &pending) == 0 && pending == 0 && now - start >= 20ms &&
                now - lastReceived_ >= 20ms)
                return std::exchange(received_, {});
        }
    }

    // Keys typed at the terminal.
    [[nodiscard]] bool type(std::string_view bytes) const {
        return ::write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // The emulator's window resized. The pty is nobody's controlling
    // terminal here, so the caller's thread is told as the kernel would tell
    // the program (the reader's thread would take a signal sent to the
    // process).
    [[nodiscard]] bool resize(int rows, int columns) const {
        const winsize size = sizeOf(rows, columns);
        if (::ioctl(master, TIOCSWINSZ, &size) != 0) return false;
        return pthread_kill(pthread_self(), SIGWINCH) == 0;
    }

    // The emulator closed: the program's side reads the end of its input.
    void hangUp() {
        stopReading();
        ::close(master);
        master = -1;
    }

    void stopReading() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
    }

private:
    static winsize sizeOf(int rows, int columns) {
        return {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    }

    void readAll(bool keep) {
        char buffer[65536];
        while (!stop_) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 5) <= 0) continue;
            std::unique_lock<std::mutex> held(lock_, std::defer_lock);
            if (keep) held.lock();
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                if (keep) {
                    received_.append(buffer, static_cast<std::size_t>(n));
                    lastReceived_ = std::chrono::steady_clock::now();
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                return;  // the slave side is gone
            }
        }
    }

    std::mutex lock_;
    std::string received_;
    std::chrono::steady_clock::time_point lastReceived_ = std::chrono::steady_clock::now();
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace af::test

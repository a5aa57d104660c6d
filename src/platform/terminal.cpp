/*
 * Switches a terminal to raw mode and puts it back on restore(), on destruction or when SIGINT,
 * SIGTERM or SIGHUP arrives; beside that it asks a terminal's size and reads input with a timeout.
 * TerminalModes keeps its state in one static record, which restore() and the signal handler both
 * use through putTerminalBack(). The record is filled before the terminal is changed, and the
 * handlers go in with the first thing there is to undo.
 */
#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace af {
namespace {

constexpr int restoringSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t signalCount = std::size(restoringSignals);

// What putting the terminal back needs. A signal handler is handed nothing
// but the signal number, so this record has to be reachable from a static;
// it is the program's only one. Only the one TerminalModes writes it, with
// the restoring signals blocked, so the handler never sees it half-written.
struct RestoreRecord {
    bool inUse;
    bool rawMode;
    int rawFd;
    termios saved;
    int leaveFd;
    // 0 means that there is nothing to send.
    std::size_t leaveSize;
    char leave[TerminalModes::leaveCapacity];
    bool handlersInstalled;
    // False for a signal left as it was found, so that removeHandlers() does not touch it.
    bool handled[signalCount];
    struct sigaction previous[signalCount];
};
RestoreRecord restoreRecord;  // zero-initialised before main

// Async-signal-safe: write(), poll() and tcsetattr() only.
void putTerminalBack(int when) {
    // Sent before the mode change, so that TCSAFLUSH on the same terminal waits until these bytes
    // are out.
    if (restoreRecord.leaveSize > 0)
        writeAll(restoreRecord.leaveFd, {restoreRecord.leave, restoreRecord.leaveSize});
    if (restoreRecord.rawMode) ::tcsetattr(restoreRecord.rawFd, when, &restoreRecord.saved);
}

extern "C" void restoreAndResignal(int signal) {
    // TCSANOW does not wait for output to drain, which could hold up the handler on a stopped
    // terminal.
    putTerminalBack(TCSANOW);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Blocked while this handler runs; delivered, and fatal, on return.
    ::raise(signal);
}

// Keeps the restoring signals away while the record changes.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : restoringSignals) sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &before_);
    }
    // Putting back the mask found, rather than unblocking, keeps blocked what the caller had
    // blocked.
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

void installHandlers() {
    if (restoreRecord.handlersInstalled) return;
    struct sigaction action {};
    action.sa_handler = restoreAndResignal;
    sigemptyset(&action.sa_mask);
    // A second restoring signal waits until the first one's handler has finished.
    for (int s : restoringSignals) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < signalCount; ++i) {
        struct sigaction& previous = restoreRecord.previous[i];
        restoreRecord.handled[i] = false;
        if (::sigaction(restoringSignals[i], nullptr, &previous) != 0) continue;
        // A signal the caller ignores (nohup) stays ignored.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        restoreRecord.handled[i] = ::sigaction(restoringSignals[i], &action, nullptr) == 0;
    }
    restoreRecord.handlersInstalled = true;
}

void removeHandlers() {
    if (!restoreRecord.handlersInstalled) return;
    for (std::size_t i = 0; i < signalCount; ++i)
        if (restoreRecord.handled[i])
            ::sigaction(restoringSignals[i], &restoreRecord.previous[i], nullptr);
    restoreRecord.handlersInstalled = false;
}

}  // namespace

bool isTerminal(int fd) {
    return ::isatty(fd) == 1;
}

std::optional<TerminalSize> terminalSize(int fd) {
    winsize size{};
    // A terminal that does not know its size reports 0, which counts as no size.
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

// With a waitMask, ppoll() swaps the signal mask only for the wait, so a signal blocked outside it
// cannot slip in unnoticed just before. A negative timeout waits without limit; 1500 ms becomes 1
// s and 500,000,000 ns. The buffer must not be empty: a read of 0 bytes counts as ended.
ReadResult readBytes(int fd, std::span<char> buffer, int timeout_ms, const sigset_t* waitMask) {
    pollfd waiting{fd, POLLIN, 0};
    int ready = 0;
    if (waitMask) {
        const timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1'000'000L};
        ready = ::ppoll(&waiting, 1, timeout_ms < 0 ? nullptr : &limit, waitMask);
    } else {
        ready = ::poll(&waiting, 1, timeout_ms < 0 ? -1 : timeout_ms);
    }
    if (ready < 0) {
        if (errno == EINTR) return {ReadOutcome::interrupted, 0};
        if (errno == EAGAIN) return {};
        return {ReadOutcome::ended, 0};
    }
    if (ready == 0) return {};
    if (waiting.revents & POLLNVAL) return {ReadOutcome::ended, 0};
    // Reached on a hang-up as well, so bytes still waiting are delivered before a later read
    // reports the end.
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) return {ReadOutcome::data, static_cast<std::size_t>(n)};
    if (n < 0 && errno == EINTR) return {ReadOutcome::interrupted, 0};
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    return {ReadOutcome::ended, 0};
}

TerminalModes::TerminalModes() {
    assert(!restoreRecord.inUse && "one TerminalModes at a time");
    const SignalsHeld held;
    restoreRecord = RestoreRecord{};
    restoreRecord.inUse = true;
}

TerminalModes::~TerminalModes() {
    restore();
    const SignalsHeld held;
    restoreRecord.inUse = false;
}

bool TerminalModes::enterRawMode(int fd) {
    // Saving again would record the raw settings as the ones to put back.
    if (restoreRecord.rawMode) return restoreRecord.rawFd == fd;
    termios saved{};
    if (!isTerminal(fd) || ::tcgetattr(fd, &saved) != 0) return false;
    termios raw = saved;
    // ISIG stays on, so Ctrl-C still raises SIGINT and goes through the handler.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // Without ICRNL the Enter key arrives as byte 13, and without ISTRIP bytes keep their eighth
    // bit.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    {
        // Recorded before the change, so a signal in between still finds
        // the settings to put back.
        const SignalsHeld held;
        restoreRecord.saved = saved;
        restoreRecord.rawFd = fd;
        restoreRecord.rawMode = true;
        installHandlers();
    }
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const SignalsHeld held;
        // Only the raw mode is withdrawn; a leave sequence set earlier and the handlers stay until
        // restore().
        restoreRecord.rawMode = false;
        return false;
    }
    return true;
}

void TerminalModes::setLeaveSequence(int fd, std::string_view bytes) {
    assert(bytes.size() <= leaveCapacity);
    const std::size_t size = bytes.size() < leaveCapacity ? bytes.size() : leaveCapacity;
    const SignalsHeld held;
    std::memcpy(restoreRecord.leave, bytes.data(), size);
    // A new sequence replaces the earlier one, and an empty one cancels it.
    restoreRecord.leaveSize = size;
    restoreRecord.leaveFd = fd;
    installHandlers();
}

void TerminalModes::restore() {
    const SignalsHeld held;
    putTerminalBack(TCSAFLUSH);
    // With both cleared, a second restore(), such as the destructor's, sends and changes nothing.
    restoreRecord.rawMode = false;
    restoreRecord.leaveSize = 0;
    removeHandlers();
}

}  // namespace af

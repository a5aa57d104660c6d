#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace af {
namespace {

// A stop and its continue, then the fatal ones, after which the terminal is
// put back and the signal's default action ends the program.
constexpr int handledSignals[] = {SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t signalCount = std::size(handledSignals);

// What putting the terminal back and taking it again need. A signal handler
// is handed nothing but the signal number, so this record has to be
// reachable from a static; it is the program's only one. Only the one
// TerminalModes writes it, with the handled signals blocked, so a handler
// never sees it half-written; the handlers block each other.
struct RestoreRecord {
    bool inUse;
    bool rawMode;
    int rawFd;
    termios saved;
    termios raw;
    int leaveFd;
    std::size_t leaveSize;
    char leave[TerminalModes::leaveCapacity];
    std::size_t reenterSize;
    char reenter[TerminalModes::leaveCapacity];
    // Put back for a stop and not taken again yet: the shell has it.
    bool suspended;
    volatile std::sig_atomic_t resumes;
    int wakeRead;
    int wakeWrite;
    bool handlersInstalled;
    bool handled[signalCount];
    struct sigaction previous[signalCount];
};
RestoreRecord restoreRecord;  // zero-initialised before main

termios rawSettingsOf(termios settings) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

bool holdsAnything() {
    return restoreRecord.rawMode || restoreRecord.leaveSize > 0;
}

// The handlers below are async-signal-safe: write(), poll(), tcgetattr(),
// tcsetattr(), tcgetpgrp(), the signal calls and nothing else.

void putTerminalBack(int when) {
    if (restoreRecord.suspended) return;  // already the shell's
    if (restoreRecord.leaveSize > 0)
        writeAll(restoreRecord.leaveFd, {restoreRecord.leave, restoreRecord.leaveSize});
    if (restoreRecord.rawMode) ::tcsetattr(restoreRecord.rawFd, when, &restoreRecord.saved);
}

// In the background the terminal is the shell's: setting it would stop the
// program (SIGTTOU) and drawing on it would scribble over the shell. A
// terminal that is nobody's controlling terminal has no foreground.
bool inForeground(int fd) {
    const pid_t group = ::tcgetpgrp(fd);
    return group == -1 || group == ::getpgrp();
}

void takeTerminalAgain() {
    RestoreRecord& r = restoreRecord;
    if (!holdsAnything() || !inForeground(r.rawMode ? r.rawFd : r.leaveFd)) return;
    if (r.rawMode) {
        termios now{};
        if (r.suspended && ::tcgetattr(r.rawFd, &now) == 0) {
            r.saved = now;
            r.raw = rawSettingsOf(now);
        }
        ::tcsetattr(r.rawFd, TCSANOW, &r.raw);
    }
    if (r.reenterSize > 0) writeAll(r.leaveFd, {r.reenter, r.reenterSize});
    r.suspended = false;
    r.resumes = r.resumes + 1;
    if (r.wakeWrite >= 0) {
        const char wake = 0;
        // A full pipe already wakes the wait.
        [[maybe_unused]] const ssize_t n = ::write(r.wakeWrite, &wake, 1);
    }
}

// The handlers have C linkage, as sigaction wants them, and are static: a
// name of C linkage is seen from other files even in an unnamed namespace.
extern "C" {

static void restoreAndResignal(int signal) {
    putTerminalBack(TCSANOW);
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    // Blocked while this handler runs; delivered, and fatal, on return.
    ::raise(signal);
}

static void stopAfterPuttingBack(int) {
    const int savedErrno = errno;
    if (holdsAnything()) {
        putTerminalBack(TCSANOW);
        restoreRecord.suspended = true;
    }
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours = {};
    ::sigaction(SIGTSTP, &defaultAction, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    // The stop itself, with its default action, so the shell sees SIGTSTP.
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    // Sent on, SIGCONT waits (blocked here) and takes the terminal once this
    // handler returns. Without it the stop was refused (an orphaned process
    // group stops for no one): the terminal is taken back here.
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) != 0 || !sigismember(&pending, SIGCONT)) takeTerminalAgain();
    errno = savedErrno;
}

static void takeAgainOnContinue(int) {
    const int savedErrno = errno;
    RestoreRecord& r = restoreRecord;
    // Sent on in the background (bg) after a stop, the program stops again at
    // once, as a read of the terminal there would stop it, so that the
    // shell's fg continues it in the foreground: a shell sends no continue to
    // a job that runs, and only a continue takes the terminal again.
    if (r.suspended && holdsAnything() && !inForeground(r.rawMode ? r.rawFd : r.leaveFd)) {
        ::raise(SIGTTIN);
        // Continued once more: the continue waits, blocked here, and takes
        // the terminal when this handler returns.
        sigset_t pending;
        sigemptyset(&pending);
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT)) {
            errno = savedErrno;
            return;
        }
    }
    takeTerminalAgain();
    errno = savedErrno;
}

}  // extern "C"

sigset_t handledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : handledSignals) sigaddset(&set, s);
    return set;
}

// Keeps the handled signals away while the record changes.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = handledSet();
        ::sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// With the handled signals held. The wake pipe is made with the handlers,
// the only ones that write it: a run that never takes a terminal makes
// neither.
void installHandlers() {
    if (restoreRecord.handlersInstalled) return;
    if (restoreRecord.wakeRead < 0) {
        int wake[2] = {-1, -1};
        // Non-blocking both ways: the handler must never wait on a full pipe.
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
            restoreRecord.wakeRead = wake[0];
            restoreRecord.wakeWrite = wake[1];
        }
    }
    for (std::size_t i = 0; i < signalCount; ++i) {
        const int signal = handledSignals[i];
        struct sigaction action = {};
        action.sa_mask = handledSet();
        if (signal == SIGTSTP) {
            action.sa_handler = stopAfterPuttingBack;
        } else if (signal == SIGCONT) {
            action.sa_handler = takeAgainOnContinue;
        } else {
            action.sa_handler = restoreAndResignal;
        }
        // The stop fails no system call: the continue that follows it comes
        // in before a restarted call goes on. The continue itself breaks a
        // read the program was stopped in (a read in the background stops
        // it), so that its wait for keys ends for the redraw.
        if (signal == SIGTSTP) action.sa_flags = SA_RESTART;
        struct sigaction& previous = restoreRecord.previous[i];
        restoreRecord.handled[i] = false;
        if (::sigaction(signal, nullptr, &previous) != 0) continue;
        // A signal the caller ignores (nohup) stays ignored.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        restoreRecord.handled[i] = ::sigaction(signal, &action, nullptr) == 0;
    }
    restoreRecord.handlersInstalled = true;
}

void removeHandlers() {
    if (!restoreRecord.handlersInstalled) return;
    for (std::size_t i = 0; i < signalCount; ++i)
        if (restoreRecord.handled[i])
            ::sigaction(handledSignals[i], &restoreRecord.previous[i], nullptr);
    restoreRecord.handlersInstalled = false;
}

}  // namespace

bool isTerminal(int fd) {
    return ::isatty(fd) == 1;
}

SignalBytes signalBytesOf(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0 || !(settings.c_lflag & ISIG)) return {};
    // _POSIX_VDISABLE (0 on Linux) turns one off.
    return {settings.c_cc[VINTR], settings.c_cc[VQUIT], settings.c_cc[VSUSP]};
}

std::optional<TerminalSize> terminalSize(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

ReadResult readBytes(int fd, std::span<char> buffer, int timeout_ms, const sigset_t* waitMask,
                     int wakeFd) {
    pollfd waiting[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    int ready = 0;
    if (waitMask) {
        const timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1'000'000L};
        ready = ::ppoll(waiting, count, timeout_ms < 0 ? nullptr : &limit, waitMask);
    } else {
        ready = ::poll(waiting, count, timeout_ms < 0 ? -1 : timeout_ms);
    }
    if (ready < 0) {
        if (errno == EINTR) return {ReadOutcome::interrupted, 0};
        if (errno == EAGAIN) return {};
        return {ReadOutcome::ended, 0};
    }
    if (ready == 0) return {};
    if (count == 2 && (waiting[1].revents & POLLIN)) {
        char wakes[64];
        while (::read(wakeFd, wakes, sizeof wakes) > 0) {
        }
        return {ReadOutcome::interrupted, 0};
    }
    if (waiting[0].revents & POLLNVAL) return {ReadOutcome::ended, 0};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) return {ReadOutcome::data, static_cast<std::size_t>(n)};
    if (n < 0 && errno == EINTR) return {ReadOutcome::interrupted, 0};
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    return {ReadOutcome::ended, 0};
}

// No handler of ours is installed while none exists (restore removes them),
// so the record is set and cleared here without holding the signals.
TerminalModes::TerminalModes() {
    assert(!restoreRecord.inUse && "one TerminalModes at a time");
    restoreRecord = RestoreRecord{};
    restoreRecord.inUse = true;
    restoreRecord.wakeRead = restoreRecord.wakeWrite = -1;
}

TerminalModes::~TerminalModes() {
    restore();
    restoreRecord.inUse = false;
    if (restoreRecord.wakeRead >= 0) ::close(restoreRecord.wakeRead);
    if (restoreRecord.wakeWrite >= 0) ::close(restoreRecord.wakeWrite);
    restoreRecord.wakeRead = restoreRecord.wakeWrite = -1;
}

bool TerminalModes::enterRawMode(int fd) {
    if (restoreRecord.rawMode) return restoreRecord.rawFd == fd;
    termios saved{};
    if (!isTerminal(fd) || ::tcgetattr(fd, &saved) != 0) return false;
    const termios raw = rawSettingsOf(saved);
    {
        // Recorded before the change, so a signal in between still finds
        // the settings to put back.
        const SignalsHeld held;
        restoreRecord.saved = saved;
        restoreRecord.raw = raw;
        restoreRecord.rawFd = fd;
        restoreRecord.rawMode = true;
        installHandlers();
    }
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const SignalsHeld held;
        restoreRecord.rawMode = false;
        return false;
    }
    return true;
}

void TerminalModes::setLeaveSequence(int fd, std::string_view bytes) {
    assert(bytes.size() <= leaveCapacity);
    const std::size_t size = bytes.size() < leaveCapacity ? bytes.size() : leaveCapacity;
    const SignalsHeld held;
    if (size > 0) std::memcpy(restoreRecord.leave, bytes.data(), size);
    restoreRecord.leaveSize = size;
    restoreRecord.leaveFd = fd;
    installHandlers();
}

void TerminalModes::setReenterSequence(std::string_view bytes) {
    assert(bytes.size() <= leaveCapacity);
    const std::size_t size = bytes.size() < leaveCapacity ? bytes.size() : leaveCapacity;
    const SignalsHeld held;
    if (size > 0) std::memcpy(restoreRecord.reenter, bytes.data(), size);
    restoreRecord.reenterSize = size;
}

unsigned TerminalModes::resumes() const {
    return static_cast<unsigned>(restoreRecord.resumes);
}

int TerminalModes::wakeFd() const {
    return restoreRecord.wakeRead;
}

void TerminalModes::restore() {
    // Nothing taken and no handler that could look: nothing to put back.
    if (!restoreRecord.handlersInstalled && !holdsAnything()) {
        restoreRecord.reenterSize = 0;
        restoreRecord.suspended = false;
        return;
    }
    const SignalsHeld held;
    putTerminalBack(TCSAFLUSH);
    restoreRecord.rawMode = false;
    restoreRecord.leaveSize = 0;
    restoreRecord.reenterSize = 0;
    restoreRecord.suspended = false;
    removeHandlers();
}

}  // namespace af

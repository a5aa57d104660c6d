/*
 * Checks that the changes TerminalModes makes to a terminal are undone on destruction and when a
 * signal ends the program, and that readBytes tells data, timeout and end apart. Pseudo-terminals
 * supply real settings to compare before and after, and pipes catch the leave sequence. The signal
 * cases run in a forked child, since the signal has to end the process.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>

#include "../support/pipe.h"

namespace af {
namespace {

using test::drain;
using test::Pipe;

// Owns both descriptors. Copying is deleted because two copies would close the same numbers twice.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
    ~Pty() {
        close(master);
        close(slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
};

termios settingsOf(int fd) {
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    return t;
}

void expectSameSettings(const termios& a, const termios& b, const char* when) {
    EXPECT_EQ(a.c_lflag, b.c_lflag) << when;
    EXPECT_EQ(a.c_iflag, b.c_iflag) << when;
    EXPECT_EQ(a.c_oflag, b.c_oflag) << when;
    EXPECT_EQ(a.c_cc[VMIN], b.c_cc[VMIN]) << when;
}

TEST(TerminalModes, RawModeKeepsSignalsAndOutputAndIsUndoneOnDestruction) {
    Pty pty;
    const termios before = settingsOf(pty.slave);
    {
        TerminalModes modes;
        ASSERT_TRUE(modes.enterRawMode(pty.slave));
        const termios raw = settingsOf(pty.slave);
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
        // ISIG stays on so that Ctrl-C still raises a signal.
        EXPECT_NE(raw.c_lflag & ISIG, 0u);
        // Without ICRNL the Enter key arrives as CR, and without IXON Ctrl-S and Ctrl-Q reach the
        // program as keys.
        EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(raw.c_oflag, before.c_oflag);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
    }
    expectSameSettings(settingsOf(pty.slave), before, "after destruction");
}

TEST(TerminalModes, NotATerminalIsRefused) {
    Pipe p;
    TerminalModes modes;
    EXPECT_FALSE(modes.enterRawMode(p.readEnd));
}

TEST(TerminalModes, LeaveSequenceIsWrittenOnceOnRestore) {
    Pipe screen;
    {
        TerminalModes modes;
        modes.setLeaveSequence(screen.writeEnd, "\x1b[?25h\x1b[?1049l");
        // The destructor runs right after this and must not write the sequence a second time.
        modes.restore();
    }
    screen.closeWriteEnd();
    EXPECT_EQ(drain(screen.readEnd), "\x1b[?25h\x1b[?1049l");
}

TEST(TerminalModes, FatalSignalsRestoreTheTerminalAndStillEndTheProgram) {
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const Case& c : cases) {
        Pty pty;
        Pipe screen;
        const termios before = settingsOf(pty.slave);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TerminalModes modes;
            const bool raw = modes.enterRawMode(pty.slave);
            modes.setLeaveSequence(screen.writeEnd, "leave");
            if (raw) raise(c.signal);
            // _exit skips destructors, so a restored terminal can only be the signal handling's
            // work. Status 3 means raw mode was refused.
            _exit(raw ? 0 : 3);  // reached only if the signal did not end the child
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child) << c.name;
        EXPECT_TRUE(WIFSIGNALED(status)) << c.name << ": status " << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        }
        // The settings belong to the terminal, not to the process, so the parent sees what the
        // child left behind.
        expectSameSettings(settingsOf(pty.slave), before, c.name);
        screen.closeWriteEnd();
        EXPECT_EQ(drain(screen.readEnd), "leave") << c.name;
    }
}

TEST(ReadBytes, TellsDataFromTimeoutFromEnd) {
    Pipe p;
    std::array<char, 8> buffer;
    // Nothing is written yet but the write end is open, so this is a timeout and not the end.
    EXPECT_EQ(readBytes(p.readEnd, buffer, 1).outcome, ReadOutcome::timedOut);
    ASSERT_TRUE(writeAll(p.writeEnd, "ab"));
    const ReadResult data = readBytes(p.readEnd, buffer, -1);
    EXPECT_EQ(data.outcome, ReadOutcome::data);
    EXPECT_EQ(std::string(buffer.data(), data.size), "ab");
    p.closeWriteEnd();
    EXPECT_EQ(readBytes(p.readEnd, buffer, -1).outcome, ReadOutcome::ended);
}

TEST(ReadBytes, ClosedDescriptorIsTheEndNotAnEndlessWait) {
    Pipe p;
    const int closed = p.readEnd;
    close(p.readEnd);
    // Keeps the helper from holding on to a descriptor number that is already closed.
    p.readEnd = -1;
    std::array<char, 8> buffer;
    EXPECT_EQ(readBytes(closed, buffer, -1).outcome, ReadOutcome::ended);
}

}  // namespace
}  // namespace af

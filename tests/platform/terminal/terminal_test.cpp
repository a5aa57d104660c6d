/*
 * Checks, on real pseudo terminals and pipes, that a terminal's settings are changed for key
 * reading and put back however the program leaves: by destruction, a fatal signal, or a stop and a
 * later continue. Signals are raised in forked children while the parent compares the settings of
 * the shared slave side before and after and reads through pipes what was written. The last tests
 * cover how a read tells data, a timeout and the end apart.
 */
#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>

#include "../../support/pipe.h"
#include "../../support/pseudo_terminal.h"
#include "platform/terminal/key_input.h"
#include "platform/terminal/key_reading.h"

namespace af {
namespace {

using test::drain;
using test::Pipe;
using test::PseudoTerminal;
using test::PtyOutput;
using test::readUntil;

// The terminals here have their settings looked at and nothing read
// (PtyOutput::unread): no thread runs beside the forks.

termios settingsOf(int fd) {
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    return t;
}

// Compares only the flags and VMIN, so any other control character needs a check of its own, as
// VKILL gets in the stop test.
void expectSameSettings(const termios& a, const termios& b, const char* when) {
    EXPECT_EQ(a.c_lflag, b.c_lflag) << when;
    EXPECT_EQ(a.c_iflag, b.c_iflag) << when;
    EXPECT_EQ(a.c_oflag, b.c_oflag) << when;
    EXPECT_EQ(a.c_cc[VMIN], b.c_cc[VMIN]) << when;
}

TEST(TerminalModes, RawModeKeepsSignalsAndOutputAndIsUndoneOnDestruction) {
    const PseudoTerminal pty(24, 80, PtyOutput::unread);
    ASSERT_TRUE(pty.opened());
    const termios before = settingsOf(pty.slave);
    {
        // The inner scope ends the object's life before the settings are read again; nothing calls
        // restore() here.
        TerminalModes modes;
        ASSERT_TRUE(modes.enterRawMode(pty.slave));
        EXPECT_GE(modes.wakeFd(), 0) << "a terminal taken has its wake pipe";
        const termios raw = settingsOf(pty.slave);
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
        EXPECT_NE(raw.c_lflag & ISIG, 0u);
        EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(raw.c_oflag, before.c_oflag);
        // With ICANON off, VMIN 1 makes a blocking read return as soon as one byte is there.
        EXPECT_EQ(raw.c_cc[VMIN], 1);
    }
    expectSameSettings(settingsOf(pty.slave), before, "after destruction");
}

TEST(TerminalModes, NotATerminalIsRefused) {
    Pipe p;
    TerminalModes modes;
    EXPECT_FALSE(modes.enterRawMode(p.readEnd));
    EXPECT_EQ(modes.wakeFd(), -1) << "no wake pipe where no terminal was taken";
}

TEST(TerminalModes, LeaveSequenceIsWrittenOnceOnRestore) {
    Pipe screen;
    {
        TerminalModes modes;
        modes.setLeaveSequence(screen.writeEnd, "\x1b[?25h\x1b[?1049l");
        // The destructor runs right after this, so a second writing would show as the text
        // doubled. No terminal was taken, so the sequence does not depend on raw mode.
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
    const Case cases[] = {
        {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
    for (const Case& c : cases) {
        const PseudoTerminal pty(24, 80, PtyOutput::unread);
        ASSERT_TRUE(pty.opened());
        Pipe screen;
        const termios before = settingsOf(pty.slave);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGQUIT's default action dumps core; the limit of 0 keeps the test from leaving a
            // file.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            TerminalModes modes;
            const bool raw = modes.enterRawMode(pty.slave);
            modes.setLeaveSequence(screen.writeEnd, "leave");
            if (raw) raise(c.signal);
            // _exit runs no destructors, so a signal that failed to kill cannot pass by ordinary
            // cleanup. Status 3 tells that raw mode was refused.
            _exit(raw ? 0 : 3);  // reached only if the signal did not end the child
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child) << c.name;
        EXPECT_TRUE(WIFSIGNALED(status)) << c.name << ": status " << status;
        if (WIFSIGNALED(status)) {
            // The parent must see death by the same signal, not an exit code, as a shell does.
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        }
        expectSameSettings(settingsOf(pty.slave), before, c.name);
        screen.closeWriteEnd();
        EXPECT_EQ(drain(screen.readEnd), "leave") << c.name;
    }
}

// Ctrl-Z, stty in the shell, then fg. The stop comes while the program
// works, so only the wake descriptor can tell the wait that follows.
TEST(TerminalModes, AStopPutsTheTerminalBackAndGoingOnTakesItAgain) {
    const PseudoTerminal pty(24, 80, PtyOutput::unread);
    ASSERT_TRUE(pty.opened());
    Pipe screen;
    Pipe report;  // from the child
    Pipe go;      // to the child: end now
    const termios before = settingsOf(pty.slave);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own that its parent is outside of, as a shell's
        // job is: only such a group stops (one without is orphaned).
        setpgid(0, 0);
        {
            TerminalModes modes;
            const bool raw = modes.enterRawMode(pty.slave);
            modes.setLeaveSequence(screen.writeEnd, "<leave>");
            modes.setReenterSequence("<enter>");
            report.send(raw ? "ready " : "no raw mode ");
            // Returns only once the parent sends SIGCONT, so the wait below starts after the
            // terminal was taken again.
            raise(SIGTSTP);
            KeyInput input(KeyDecoderMode::terminal);
            const ReadStop stop =
                readKeysUntil(pty.slave, input, std::nullopt, nullptr, modes.wakeFd());
            report.send(stop == ReadStop::signal ? "woken " : "not woken ");
            report.send("resumes " + std::to_string(modes.resumes()) + " ");
            char byte = 0;
            // Holds the child alive and in raw mode until the parent has looked at the settings;
            // the byte itself means nothing.
            [[maybe_unused]] const ssize_t n = read(go.readEnd, &byte, 1);
        }
        _exit(0);
    }
    ASSERT_EQ(readUntil(report.readEnd, " "), "ready ");
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child too; without it this would wait for an
    // end that does not come.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP) << "the shell sees the stop it asked for";
    expectSameSettings(settingsOf(pty.slave), before, "while stopped");
    EXPECT_EQ(readUntil(screen.readEnd, "<leave>"), "<leave>");

    // The player changes a setting while the program is stopped.
    termios changed = before;
    // VKILL is a setting raw mode has no need to touch, so it shows whether going on starts from
    // the settings found then or from those saved at first.
    changed.c_cc[VKILL] = 'K';
    ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &changed), 0);
    ASSERT_EQ(kill(child, SIGCONT), 0);
    EXPECT_EQ(readUntil(screen.readEnd, "<enter>"), "<enter>");
    const std::string woken = readUntil(report.readEnd, "resumes 1 ");
    EXPECT_EQ(woken, "woken resumes 1 ") << "the wait for a key ends for the redraw";
    // No key and no "x" would free a child stuck in its key wait, so without the kill the waitpid
    // below would hang. Killed, it fails the exit check instead.
    if (woken.empty()) kill(child, SIGKILL);  // still waiting
    const termios again = settingsOf(pty.slave);
    EXPECT_EQ(again.c_lflag & (ICANON | ECHO), 0u) << "raw again after going on";
    EXPECT_EQ(again.c_cc[VKILL], 'K');

    go.send("x");
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const termios after = settingsOf(pty.slave);
    expectSameSettings(after, changed, "after the end");
    EXPECT_EQ(after.c_cc[VKILL], 'K') << "what was set while stopped stays";
    // The first "<leave>" was read during the stop, so this one comes from the destructor: going
    // on makes the sequence due again.
    EXPECT_EQ(drain(screen.readEnd), "<leave>");
}

TEST(ReadBytes, TellsDataFromTimeoutFromEnd) {
    Pipe p;
    std::array<char, 8> buffer;
    // The write end is still open here, so an empty pipe is a timeout; once it is closed below,
    // the same emptiness is the end.
    EXPECT_EQ(readBytes(p.readEnd, buffer, 1).outcome, ReadOutcome::timedOut);
    ASSERT_TRUE(writeAll(p.writeEnd, "ab"));
    const ReadResult data = readBytes(p.readEnd, buffer, -1);
    EXPECT_EQ(data.outcome, ReadOutcome::data);
    // The buffer has no terminating zero, so the size must bound the text.
    EXPECT_EQ(std::string(buffer.data(), data.size), "ab");
    p.closeWriteEnd();
    EXPECT_EQ(readBytes(p.readEnd, buffer, -1).outcome, ReadOutcome::ended);
}

TEST(ReadBytes, ClosedDescriptorIsTheEndNotAnEndlessWait) {
    Pipe p;
    // The number is kept because p.readEnd becomes -1, and the test needs a descriptor that was
    // once open, not a negative one.
    const int closed = p.readEnd;
    close(p.readEnd);
    p.readEnd = -1;
    std::array<char, 8> buffer;
    EXPECT_EQ(readBytes(closed, buffer, -1).outcome, ReadOutcome::ended);
}

}  // namespace
}  // namespace af

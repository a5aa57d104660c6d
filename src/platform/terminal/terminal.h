#pragma once
// The host terminal: raw keyboard mode and screen modes that are always put
// back, waiting reads, whole writes and the window size.

#include <signal.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/write_all.h"
#include "platform/terminal/key_decoder.h"

namespace af {

bool isTerminal(int fd);

// The kitty keyboard protocol: asked for at the start, pushed with its
// "disambiguate escape codes" only when the terminal answers (its keys then
// come as the key decoder reads them: Esc needs no wait), popped again.
inline constexpr std::string_view queryKeyProtocol = "\x1b[?u";
inline constexpr std::string_view pushDisambiguated = "\x1b[>1u";
inline constexpr std::string_view popKeyProtocol = "\x1b[<u";

// The control bytes the terminal `fd` turns into signals; none when it
// raises no signals or is no terminal.
SignalBytes signalBytesOf(int fd);

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};
std::optional<TerminalSize> terminalSize(int fd);

enum class ReadOutcome {
    data,         // `size` bytes were read
    timedOut,     // nothing came in time
    interrupted,  // a signal broke the wait
    ended,        // end of input, or input that can no longer be read
};
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::timedOut;
    std::size_t size = 0;
};

// Waits up to timeout_ms (negative: without limit) for input on `fd`, then
// reads what is there. Blocks in poll(), never spins. With `waitMask` the
// wait runs under that signal mask (ppoll), so that a signal blocked
// otherwise can break it and only it. A `wakeFd` that becomes readable
// (TerminalModes::wakeFd) ends the wait as a signal would; what it holds is
// read away.
ReadResult readBytes(int fd, std::span<char> buffer, int timeout_ms,
                     const sigset_t* waitMask = nullptr, int wakeFd = -1);

// Holds the terminal in the program's modes and puts it back on every way
// out: destruction (so also exceptions unwinding through main) and SIGINT,
// SIGTERM, SIGHUP and SIGQUIT, after which the signal's default action still
// ends the program, so that its exit status tells the signal.
//
// A stop (SIGTSTP: Ctrl-Z, kill -TSTP) puts the terminal back too before
// the program stops. When it goes on in the foreground (SIGCONT), the
// terminal is taken again: raw keys, the reenter sequence, and then
// resumes() counts up and wakeFd() wakes the wait for keys, so that the
// display draws its whole screen anew. Sent on in the background the program
// leaves the terminal to the shell until it is brought to the foreground.
// Settings changed while stopped (stty) are the ones put back at the end.
// A stop or a continue the caller ignores stays ignored.
//
// One may exist at a time.
class TerminalModes {
public:
    // Longest `leave` sequence; the signal handler cannot allocate.
    static constexpr std::size_t leaveCapacity = 128;

    TerminalModes();
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // Keys byte by byte on the terminal `fd`: no echo, no line editing, no
    // flow control, CR left as CR. Ctrl+C still signals and output is still
    // processed. False when `fd` is not a terminal or refuses the mode.
    bool enterRawMode(int fd);

    // Bytes written to `fd` when the terminal is put back, before its
    // settings (leaving the alternate screen, showing the cursor). At most
    // leaveCapacity bytes.
    void setLeaveSequence(int fd, std::string_view bytes);
    // Bytes written to the leave sequence's `fd` when the terminal is taken
    // again after a stop, once its keys are raw again (back to the alternate
    // screen). At most leaveCapacity bytes.
    void setReenterSequence(std::string_view bytes);

    // How often the terminal was taken again after a stop: a display that
    // sees it change draws its whole screen anew.
    unsigned resumes() const;
    // Readable once the terminal was taken again, for readBytes' wakeFd: so
    // the wait for a key ends for the redraw however the resume fell between
    // the display's look at resumes() and its wait. -1 if there is none.
    int wakeFd() const;

    // Puts the terminal back now; the destructor then has nothing left to do.
    // Input typed but not yet read is discarded, so it does not reach the
    // shell.
    void restore();
};

}  // namespace af

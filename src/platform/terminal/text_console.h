#pragma once
// The display of command-line runs: the host's text mode on a terminal, or a
// plain transcript when the output is a file or a pipe.
//
// On a terminal the cursor is placed with escape sequences and texts are
// written in the terminal's encoding. While a key is awaited the terminal's
// cursor stands where the next typed character goes (showTypingCursor), and
// is hidden when nothing is typed. As a transcript (UTF-8) the output reads
// as a log of the run: texts in the order written, each screen row's texts
// ending their line, the typed answers echoed, no escape sequences; lines of
// blanks alone (the dialogue's erasers) are left out.
//
// Keys come from a terminal in raw mode (a lone Esc after escapeWait_ms), or
// as the bytes of a pipe or file (see KeyDecoderMode::pipe). F12, the
// screenshot key, does nothing in text mode and is dropped. A stop (Ctrl-Z)
// gives the terminal back to the shell as it was; after fg the keys are raw
// again and the cursor is back where typing goes.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/display.h"
#include "platform/terminal/key_input.h"
#include "platform/terminal/key_reading.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_encoding.h"

namespace af {

class TextConsole final : public Display {
public:
    // Neither descriptor is closed by the console. `encoding` is the
    // terminal's, for what is written to it and the keys typed on it (keys
    // from a pipe are UTF-8).
    explicit TextConsole(int inputFd = 0, int outputFd = 1, TerminalEncoding encoding = {});
    ~TextConsole() override;
    TextConsole(const TextConsole&) = delete;
    TextConsole& operator=(const TextConsole&) = delete;

    void enterGraphicsMode() override {}
    void clearScreen() override;
    void moveCursor(int row, int column) override;
    CellPosition cursor() const override { return cursor_; }
    void setColour(Colour) override {}
    void writeText(std::string_view text) override;
    void writeLine(std::string_view text) override;
    void rubOut() override;

    void drawLine(int, int, int, int, Colour) override {}
    void drawFrame(int, int, int, int, Colour) override {}
    void fillBox(int, int, int, int, Colour) override {}
    void drawCircle(int, int, int, Colour) override {}
    void drawArc(int, int, int, Colour, double, double) override {}
    void fillArea(int, int, Colour) override {}

    std::optional<Key> pollKey() override;
    void waitForKey() override;
    void consumeKey() override;

    // A terminal is given the end of the file that stays on it, a transcript
    // the whole file, streamed.
    void showText(const TextFile& file) override;

    bool graphics() const override { return false; }

    void showTypingCursor(std::optional<CellPosition> at) override { typing_ = at; }

private:
    using Clock = std::chrono::steady_clock;

    // A shown file's text (code page 866), as the host's console types it.
    void typeText(std::string_view text);
    // The same a byte or a run of cells at a time.
    void typeCells(std::string_view text);
    // A transcript's piece of a UTF-8 text, converted by `conversion`.
    void typeUtf8(Utf8ToCp866& conversion, std::string_view utf8);
    // Cells in code page 866, one byte each, already free of control bytes.
    void putCells(std::string_view cells);
    // One cell on; past the last column to the next row.
    void advanceCursor();
    // Transcript: `cells` cells on.
    void advanceCursorBy(std::size_t cells);
    // Column 1 of the next row; `keepBlank` keeps a transcript line of
    // blanks (a shown file's own blank lines).
    void newLine(bool keepBlank);
    void nextRow();
    void endTranscriptLine(bool keepBlank);
    // Before a wait: everything out, the transcript's line so far included.
    void flush();
    // Before a wait on a terminal: its cursor where typing goes, or hidden.
    void placeTypingCursor();
    // The terminal's cursor back at cursor_ before more output, if it was
    // placed elsewhere or the terminal was away (a stop).
    void backAtCursor();
    void writeOut();
    // The terminal's leave and reenter sequences for what is set now.
    void setSequences();
    // Queues the keys there are; with KeyWait::forKey, waits until one comes
    // or the input ends, putting out what was written before it really waits.
    void readKeys(KeyWait wait);

    int inputFd_;
    int outputFd_;
    bool transcript_;
    TerminalEncoding encoding_;
    TerminalModes modes_;
    KeyInput input_;
    // The last poll found no key: the pass after the last key has run.
    bool caughtUp_ = false;

    std::string output_;  // not yet written; a transcript's in UTF-8
    TerminalSize size_;
    CellPosition cursor_;

    // Transcript: the line being written (code page 866) and how much of it
    // has already gone out because a key was awaited after it.
    std::string line_;
    std::size_t lineShown_ = 0;

    // Terminal: where typing goes, whether the terminal shows its cursor,
    // and whether that cursor may stand elsewhere than cursor_.
    std::optional<CellPosition> typing_;
    bool cursorShown_ = true;
    bool cursorAway_ = false;
    bool cursorRestored_ = false;  // the cursor is shown again on leaving
    unsigned resumesSeen_ = 0;
    bool keyProtocolPushed_ = false;  // the kitty protocol's escape codes
};

}  // namespace af

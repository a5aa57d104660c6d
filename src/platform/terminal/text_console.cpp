#include "platform/terminal/text_console.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/cp866.h"
#include "base/run_end.h"
#include "platform/terminal/key_reading.h"

namespace af {
namespace {

// Above this much buffered output, it goes out without waiting for a key.
constexpr std::size_t outputBatch = 64 * 1024;
constexpr int tabWidth = 8;

bool isControl(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool onlyBlanks(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

void appendCp866(std::string& out, std::string_view cp866) {
    appendCp866AsUtf8(out, cp866);
}

// The length of the run of cells (bytes other than control bytes) that
// `text` starts with.
std::size_t cellRun(std::string_view text) {
    std::size_t n = 0;
    // Eight bytes at a time while none of them is below 0x20 or 0x7F.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    for (; n + 8 <= text.size(); n += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + n, 8);
        const std::uint64_t below = (word - ones * 0x20) & ~word & highs;
        const std::uint64_t del = word ^ (ones * 0x7F);
        if (below | ((del - ones) & ~del & highs)) break;
    }
    while (n < text.size() && !isControl(static_cast<std::uint8_t>(text[n]))) ++n;
    return n;
}

// A shown file this big streams through a pipe for a while: a pipe of a
// megabyte (Linux's most for a user) lets the reader go on while the next
// block is converted, where the usual 64 KB has each side wait for the other.
constexpr std::uint64_t bigText = 4 * 1024 * 1024;
void widenPipe(int fd) {
#ifdef F_SETPIPE_SZ
    struct stat status = {};
    // Refused (the user's pipes at their limit), the pipe stays as it is.
    if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

void appendMove(std::string& out, CellPosition at) {
    out += "\x1b[" + std::to_string(at.row) + ';' + std::to_string(at.column) + 'H';
}

}  // namespace

TextConsole::TextConsole(int inputFd, int outputFd, TerminalEncoding encoding)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      transcript_(!isTerminal(outputFd)),
      encoding_(encoding),
      input_(modes_.enterRawMode(inputFd) ? KeyInput(KeyDecoderMode::terminal, encoding)
                                          : KeyInput(KeyDecoderMode::pipe)) {
    if (!transcript_) size_ = terminalSize(outputFd_).value_or(TerminalSize{});
    // Keys typed on the terminal: ask for the kitty keyboard protocol, so
    // that a terminal that speaks it sends Esc without a wait (pushed only
    // when it answers).
    if (input_.mode() == KeyDecoderMode::terminal && !transcript_) {
        output_ += queryKeyProtocol;
        input_.awaitKeyProtocolAnswer();
    }
}

TextConsole::~TextConsole() {
    if (transcript_) endTranscriptLine(false);
    flush();
}

void TextConsole::clearScreen() {
    if (transcript_) {
        endTranscriptLine(false);
    } else {
        // The window may have changed size since the last clear.
        size_ = terminalSize(outputFd_).value_or(TerminalSize{});
        output_ += "\x1b[2J\x1b[H";
        cursorAway_ = false;
    }
    cursor_ = CellPosition{};
}

void TextConsole::moveCursor(int row, int column) {
    const CellPosition target{std::clamp(row, 1, size_.rows), std::clamp(column, 1, size_.columns)};
    if (transcript_) {
        // Texts of different screen rows must not run together.
        if (target.row != cursor_.row || target.column != cursor_.column) endTranscriptLine(false);
    } else {
        appendMove(output_, target);
        cursorAway_ = false;
    }
    cursor_ = target;
}

void TextConsole::writeText(std::string_view text) {
    // Control bytes (a name read from a file may hold an ESC) would drive the
    // terminal instead of showing. Texts rarely hold one: only then a copy.
    std::string replaced;
    std::string_view cells = text;
    if (cellRun(text) != text.size()) {
        replaced.assign(text);
        for (char& c : replaced)
            if (isControl(static_cast<std::uint8_t>(c))) c = '?';
        cells = replaced;
    }
    backAtCursor();
    if (cursor_.column > 1 && cursor_.column - 1 + static_cast<int>(cells.size()) > size_.columns)
        newLine(false);
    putCells(cells);
    if (output_.size() > outputBatch) writeOut();
}

void TextConsole::writeLine(std::string_view text) {
    writeText(text);
    newLine(false);
}

void TextConsole::rubOut() {
    backAtCursor();
    if (cursor_.column > 1) {
        --cursor_.column;
        if (!transcript_) output_ += "\b \b";
    } else if (cursor_.row > 1) {
        // The character before is the last of the row above: a backspace
        // does not go there on its own.
        cursor_ = CellPosition{cursor_.row - 1, size_.columns};
        if (!transcript_) {
            appendMove(output_, cursor_);
            output_ += ' ';
            appendMove(output_, cursor_);
        }
    } else {
        return;
    }
    // What a waiting key already made the transcript show stays shown.
    if (transcript_ && line_.size() > lineShown_) line_.pop_back();
}

void TextConsole::showText(const TextFile& file) {
    if (transcript_) endTranscriptLine(false);
    backAtCursor();
    if (transcript_) {
        if (file.size > bigText) widenPipe(outputFd_);
        Utf8ToCp866 conversion;
        streamTextAsRead(file, [&](std::string_view text, bool utf8) {
            if (utf8)
                typeUtf8(conversion, text);
            else
                typeText(text);
        });
    } else
        typeText(textTail(file, size_.rows, size_.columns));
}

void TextConsole::typeText(std::string_view bytes) {
    while (transcript_ && !bytes.empty()) {
        if (cursor_.row < size_.rows) {
            // Above the last row each line takes the cursor down by its rows:
            // a line at a time, cell by cell.
            const std::size_t lineEnd = bytes.find('\n');
            const std::size_t line = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
            typeCells(bytes.substr(0, line));
            bytes.remove_prefix(line);
            continue;
        }
        // On the last row the cursor stays there, and each line end takes it
        // to column 1 whatever came before: the lines that end here go out as
        // a block, without a rub-out to wait for. Only what follows the last
        // line end is typed cell by cell.
        const std::size_t lastEnd = bytes.rfind('\n');
        if (lastEnd == std::string_view::npos) break;
        appendCp866(output_, std::string_view(line_).substr(lineShown_));
        line_.clear();
        lineShown_ = 0;
        appendShownCp866AsUtf8(output_, bytes.substr(0, lastEnd + 1));
        cursor_.column = 1;
        bytes.remove_prefix(lastEnd + 1);
        if (output_.size() > outputBatch) writeOut();
    }
    typeCells(bytes);
}

void TextConsole::typeUtf8(Utf8ToCp866& conversion, std::string_view utf8) {
    // As typeText's block: on the last row the lines that end here go out in
    // UTF-8 again, mostly their own bytes. A line end always ends a
    // character, so what follows the last one begins a character.
    const std::size_t lastEnd =
        cursor_.row < size_.rows ? std::string_view::npos : utf8.rfind('\n');
    if (lastEnd != std::string_view::npos) {
        appendCp866(output_, std::string_view(line_).substr(lineShown_));
        line_.clear();
        lineShown_ = 0;
        convertUtf8Shown(conversion, utf8.substr(0, lastEnd + 1), output_);
        cursor_.column = 1;
        utf8.remove_prefix(lastEnd + 1);
        if (output_.size() > outputBatch) writeOut();
    }
    std::string cp866;
    convertUtf8(conversion, utf8, cp866);
    typeText(cp866);
}

void TextConsole::typeCells(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (transcript_ && !isControl(byte)) {
            // A transcript takes a run of cells at once: its line grows by
            // them and the cursor moves on by their number.
            const std::size_t run = cellRun(bytes.substr(i));
            line_.append(bytes.substr(i, run));
            advanceCursorBy(run);
            i += run - 1;
        } else if (byte == '\n') {
            newLine(true);
        } else if (byte == '\t') {
            // Blanks to the next tab stop, as the host's console expands it;
            // the transcript keeps the TAB itself.
            const int blanks = tabWidth - (cursor_.column - 1) % tabWidth;
            if (transcript_) {
                line_ += '\t';
                for (int b = 0; b < blanks; ++b) advanceCursor();
            } else {
                putCells(std::string(static_cast<std::size_t>(blanks), ' '));
            }
        } else if (!isControl(byte)) {
            putCells(bytes.substr(i, 1));
        }
        // A CR (of CR LF, the LF ends the line) and other control bytes are
        // not shown.
        if (transcript_ && line_.size() - lineShown_ > outputBatch) {
            // A file's line may be longer than memory holds: what has gone
            // out is not kept, one placeholder byte marks the line as shown.
            appendCp866(output_, std::string_view(line_).substr(lineShown_));
            line_.assign(1, '#');
            lineShown_ = 1;
        }
        if (output_.size() > outputBatch) writeOut();
    }
}

void TextConsole::putCells(std::string_view cells) {
    if (transcript_) {
        line_.append(cells);
        advanceCursorBy(cells.size());
        return;
    }
    for (char c : cells) {
        appendInEncoding(output_, encoding_, cp866ToUnicode(static_cast<std::uint8_t>(c)));
        advanceCursor();
    }
}

void TextConsole::advanceCursorBy(std::size_t cells) {
    // As many advanceCursor calls, in a transcript, where a full row writes
    // nothing.
    const std::size_t columns = static_cast<std::size_t>(std::max(size_.columns, 1));
    const std::size_t reached = static_cast<std::size_t>(cursor_.column - 1) + cells;
    cursor_.column = static_cast<int>(reached % columns) + 1;
    const std::size_t rows = reached / columns;
    const std::size_t below = static_cast<std::size_t>(std::max(size_.rows - cursor_.row, 0));
    cursor_.row += static_cast<int>(std::min(rows, below));
}

void TextConsole::advanceCursor() {
    if (++cursor_.column <= size_.columns) return;
    // The last column filled: on to the next row at once, as the PC does;
    // the terminal is told so that its cursor agrees.
    cursor_.column = 1;
    nextRow();
    if (!transcript_) output_ += "\r\n";
}

void TextConsole::newLine(bool keepBlank) {
    if (transcript_)
        endTranscriptLine(keepBlank);
    else
        output_ += "\r\n";
    cursor_.column = 1;
    nextRow();
}

void TextConsole::nextRow() {
    // Below the last row the screen scrolls and the cursor stays there.
    if (cursor_.row < size_.rows) ++cursor_.row;
}

void TextConsole::endTranscriptLine(bool keepBlank) {
    if (lineShown_ > 0 || keepBlank || !onlyBlanks(line_)) {
        appendCp866(output_, std::string_view(line_).substr(lineShown_));
        output_ += '\n';
    }
    line_.clear();
    lineShown_ = 0;
}

void TextConsole::flush() {
    // Whoever reads the transcript through a pipe sees the prompt before the
    // program waits for the answer.
    if (transcript_ && lineShown_ < line_.size() && !onlyBlanks(line_)) {
        appendCp866(output_, std::string_view(line_).substr(lineShown_));
        lineShown_ = line_.size();
    }
    writeOut();
}

void TextConsole::placeTypingCursor() {
    if (transcript_) return;
    if (modes_.resumes() != resumesSeen_) {
        // Back from a stop: the shell has written meanwhile, and putting the
        // terminal back showed its cursor.
        resumesSeen_ = modes_.resumes();
        cursorAway_ = true;
        cursorShown_ = true;
    }
    if (typing_) {
        const CellPosition at{std::clamp(typing_->row, 1, size_.rows),
                              std::clamp(typing_->column, 1, size_.columns)};
        if (cursorAway_ || at != cursor_) {
            appendMove(output_, at);
            cursorAway_ = at != cursor_;
        }
        if (!cursorShown_) output_ += "\x1b[?25h";
        cursorShown_ = true;
    } else if (cursorShown_) {
        if (!cursorRestored_) {
            cursorRestored_ = true;
            setSequences();
        }
        output_ += "\x1b[?25l";
        cursorShown_ = false;
    }
}

void TextConsole::setSequences() {
    // Popped on every way out and at a stop, pushed again on coming back.
    std::string leave = keyProtocolPushed_ ? std::string(popKeyProtocol) : std::string();
    if (cursorRestored_) leave += "\x1b[?25h";
    modes_.setLeaveSequence(outputFd_, leave);
    modes_.setReenterSequence(keyProtocolPushed_ ? pushDisambiguated : std::string_view());
}

void TextConsole::backAtCursor() {
    if (cursorAway_ && !transcript_) appendMove(output_, cursor_);
    cursorAway_ = false;
}

void TextConsole::writeOut() {
    if (output_.empty()) return;
    writeAll(outputFd_, output_);
    output_.clear();
}

void TextConsole::readKeys(KeyWait wait) {
    const Clock::time_point now = Clock::now();
    const int wake = modes_.wakeFd();
    if (wait == KeyWait::none) {
        input_.expire(now);
    } else {
        // Bytes already there are taken without flushing: only a real wait
        // shows the transcript's line so far, which a later rubOut could not
        // take back. A resume after a stop ends the wait to place the cursor.
        ReadStop stop = readKeysUntil(inputFd_, input_, now, nullptr, wake);
        while (stop == ReadStop::deadline || stop == ReadStop::signal || stop == ReadStop::answer) {
            if (stop == ReadStop::answer) {
                input_.takeAnswer();
                input_.setSignalBytes(signalBytesOf(inputFd_));
                keyProtocolPushed_ = true;
                setSequences();
                output_ += pushDisambiguated;
            }
            placeTypingCursor();
            flush();
            stop = readKeysUntil(inputFd_, input_, std::nullopt, nullptr, wake);
        }
    }
    // Screenshots are the graphics displays' business.
    while (input_.peek() == Key::f12) input_.next();
}

// As on the graphics screen: no wait while keys come, and after a poll that
// found none a wait until one comes, since the pass between changed nothing.
std::optional<Key> TextConsole::pollKey() {
    if (!input_.hasKey()) readKeys(caughtUp_ ? KeyWait::forKey : KeyWait::none);
    if (const std::optional<Key> key = input_.next()) {
        caughtUp_ = false;
        return key;
    }
    if (input_.ended()) throw InputEnded();
    caughtUp_ = true;
    return std::nullopt;
}

void TextConsole::waitForKey() {
    while (!input_.hasKey() && !input_.ended()) readKeys(KeyWait::forKey);
}

void TextConsole::consumeKey() {
    waitForKey();
    input_.next();
}

}  // namespace af

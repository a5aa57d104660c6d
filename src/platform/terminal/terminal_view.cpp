#include "platform/terminal/terminal_view.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/utf8.h"
#include "platform/screen/vga_palette.h"
#include "platform/terminal/key_input.h"
#include "platform/terminal/key_reading.h"
#include "platform/terminal/screen_art_cache.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_encoding.h"

namespace af {
namespace {

using Clock = std::chrono::steady_clock;

// Alternate screen, cursor hidden, no line wrap (the last column must not
// push the cursor on), attributes plain, the screen cleared; pastes marked
// (the key decoder types what is between the marks).
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[?2004h";
constexpr std::string_view leaveSequence = "\x1b[?2004l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// VGA colour numbers 0-7 to ANSI colour numbers: VGA counts blue as 1 and
// red as 4, ANSI the other way round. 8-15 are the bright ones alike.
constexpr std::array<int, 8> ansiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};

// SIGWINCH only has to break the wait for a key; the size is read afterwards.
extern "C" {
static void wakeOnResize(int) {}
}

enum class Showing { nothing, request, picture };

struct TerminalView {
    TerminalView(int in, int out, ColourDepth depth, TerminalEncoding terminalEncoding)
        : inFd(in), outFd(out), colours(depth), encoding(terminalEncoding) {}
    ~TerminalView() {
        ::sigaction(SIGWINCH, &previousResizeAction, nullptr);
        if (!sigismember(&previousMask, SIGWINCH)) {
            sigset_t resize;
            sigemptyset(&resize);
            sigaddset(&resize, SIGWINCH);
            ::pthread_sigmask(SIG_UNBLOCK, &resize, nullptr);
        }
        // `modes` then puts the terminal back.
    }
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    int inFd;
    int outFd;
    ColourDepth colours;
    TerminalEncoding encoding;
    TerminalModes modes;
    KeyInput input{KeyDecoderMode::pipe};

    struct sigaction previousResizeAction = {};
    sigset_t previousMask{};
    sigset_t waitMask{};  // during the wait for a key: SIGWINCH let through

    ScreenArtCache arts;  // of the screen as last presented, and of those before
    // The screen last presented, while its art was taken from a prepared
    // one (artOnly): what lies behind it is worked out from this copy in
    // the wait for the next key.
    std::unique_ptr<ScreenModel> behindPrepared;
    std::array<CellArt, cellCount> shown{};  // what the terminal shows of it
    CellSet unshown;  // cells whose art may differ from what the terminal shows
    bool presented = false;
    Showing showing = Showing::nothing;
    TerminalSize size{0, 0};
    bool resizesSignalled = false;  // SIGWINCH tells of a resize (else: asked each frame)
    std::string notice;             // the last notify message, below the picture
    std::string frame;              // the bytes of the frame being written
    bool noticeStale = false;       // taken away, still shown: gone with the next frame
    int textColour = -1;            // of the terminal's output; -1: not known
    bool blackBackground = false;
    std::optional<CellPosition> typing;    // where the next typed character goes
    std::optional<CellPosition> cursorAt;  // where the terminal shows its cursor
    unsigned resumesSeen = 0;              // of modes.resumes()
    // What takes the terminal (the alternate screen, the modes, the query
    // for the key protocol): sent with the first frame, in its write, so
    // that the first frame comes in one piece.
    std::string entering;
};

bool bigEnough(TerminalSize size) {
    return size.rows >= minTerminalRows && size.columns >= minTerminalColumns;
}

void appendNumber(std::string& out, int n) {
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end.ptr);
}

void moveTo(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
}

void plainAttributes(TerminalView& v, std::string& out) {
    out += "\x1b[0m";
    v.textColour = -1;
    v.blackBackground = false;
}

void setColours(TerminalView& v, std::string& out, std::optional<std::uint8_t> text) {
    if (!v.blackBackground) {
        out += v.colours == ColourDepth::truecolor ? "\x1b[48;2;0;0;0m" : "\x1b[40m";
        v.blackBackground = true;
    }
    if (!text || *text == v.textColour) return;
    const std::uint8_t c = *text & 15;
    if (v.colours == ColourDepth::truecolor) {
        const Rgb rgb = vgaPalette()[c];
        out += "\x1b[38;2;";
        appendNumber(out, rgb.r);
        out += ';';
        appendNumber(out, rgb.g);
        out += ';';
        appendNumber(out, rgb.b);
        out += 'm';
    } else {
        out += "\x1b[";
        appendNumber(out, (c < 8 ? 30 : 90) + ansiOfVga[c & 7]);
        out += 'm';
    }
    v.textColour = c;
}

void appendCell(TerminalView& v, std::string& out, const CellArt& art) {
    // A blank needs only the background.
    setColours(v, out,
               art.character == U' ' ? std::nullopt : std::optional<std::uint8_t>(art.colour));
    appendInEncoding(out, v.encoding, art.character);
}

int originRow(const TerminalView& v) {
    return (v.size.rows - screenRows) / 2 + 1;
}
int originColumn(const TerminalView& v) {
    return (v.size.columns - screenColumns) / 2 + 1;
}

// At most `width` characters of a UTF-8 text that came from outside (a file
// name), in the terminal's encoding: no control characters, C1 ones
// included, reach the terminal.
std::string printable(std::string_view text, int width, TerminalEncoding encoding) {
    std::string out;
    if (encoding.codePage) {
        int characters = 0;
        for (const char32_t c : decodeUtf8(text)) {
            if (++characters > width) break;
            const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
            appendInEncoding(out, encoding, control ? U'?' : c);
        }
        return out;
    }
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation && ++characters > width) break;
        if (byte < 0x20 || byte == 0x7F) {
            out += '?';
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += '?';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void appendNotice(TerminalView& v, std::string& out) {
    const int row = originRow(v) + screenRows;
    if (row > v.size.rows) return;
    plainAttributes(v, out);
    moveTo(out, row, 1);
    out += "\x1b[2K";
    if (v.notice.empty()) return;
    moveTo(out, row, originColumn(v));
    out += printable(v.notice, v.size.columns - originColumn(v) + 1, v.encoding);
}

// The terminal's cursor shown at `cell` of the picture, or left hidden.
void appendCursor(TerminalView& v, std::string& out, std::optional<CellPosition> cell) {
    v.cursorAt = cell;
    if (!cell) return;
    moveTo(out, originRow(v) + std::clamp(cell->row, 1, screenRows) - 1,
           originColumn(v) + std::clamp(cell->column, 1, screenColumns) - 1);
    out += "\x1b[?25h";
}

void appendRequest(TerminalView& v, std::string& out) {
    plainAttributes(v, out);
    out += "\x1b[2J";
    const std::string lines[] = {
        "Please make the terminal larger:",
        std::to_string(minTerminalColumns) + " x " + std::to_string(minTerminalRows) + " needed, " +
            std::to_string(v.size.columns) + " x " + std::to_string(v.size.rows) + " now",
    };
    // A terminal that says no size (0 x 0, as serial lines often do) gets
    // the request at its top, whole: it is what tells the size is unknown.
    const int rows = v.size.rows > 0 ? v.size.rows : 2;
    const int columns = v.size.columns > 0 ? v.size.columns : minTerminalColumns;
    const int top = std::max(1, (rows - 2) / 2 + 1);
    for (int i = 0; i < 2 && top + i <= rows; ++i) {
        const std::string line = printable(lines[i], columns, v.encoding);
        const int length = static_cast<int>(line.size());
        moveTo(out, top + i, std::max(1, (columns - length) / 2 + 1));
        out += line;
    }
}

void appendPicture(TerminalView& v, std::string& out) {
    plainAttributes(v, out);
    out += "\x1b[2J";
    for (int row = 1; row <= screenRows; ++row) {
        moveTo(out, originRow(v) + row - 1, originColumn(v));
        for (int column = 1; column <= screenColumns; ++column) {
            const std::size_t i = cellIndex(row, column);
            appendCell(v, out, v.arts.current->art[i]);
            v.shown[i] = v.arts.current->art[i];
        }
    }
    v.unshown.reset();
    if (!v.notice.empty()) appendNotice(v, out);
}

void appendChanges(TerminalView& v, std::string& out) {
    // The cell the terminal's cursor stands at, if any.
    int cursorRow = 0;
    int cursorColumn = 0;
    forEachCell(v.unshown, [&](int row, int column) {
        const std::size_t i = cellIndex(row, column);
        if (v.arts.current->art[i] == v.shown[i]) return;
        if (row != cursorRow || column != cursorColumn)
            moveTo(out, originRow(v) + row - 1, originColumn(v) + column - 1);
        appendCell(v, out, v.arts.current->art[i]);
        v.shown[i] = v.arts.current->art[i];
        cursorRow = row;
        cursorColumn = column + 1;
    });
    v.unshown.reset();
}

// From now on, leaving the program, or stopping it, puts the terminal back.
void takeTerminal(TerminalView& v) {
    v.modes.setLeaveSequence(v.outFd, leaveSequence);
    v.modes.setReenterSequence(enterSequence);
    v.entering.clear();
}

// Whether a resize of the terminal on `fd` reaches this process as SIGWINCH:
// it is the controlling terminal of the session, with this process's group
// in front. Any other terminal is asked its size at every frame.
bool resizesSignalled(int fd) {
    const pid_t session = ::tcgetsid(fd);
    return session >= 0 && session == ::getsid(0) && ::tcgetpgrp(fd) == ::getpgrp();
}

// Brings the terminal up to date with `art`, its size and the typing
// cursor, in one write. The size is asked again when `resizeSeen` (the wait
// for a key was broken by SIGWINCH or a resume), after a stop, and at every
// frame on a terminal whose resizes are not signalled.
void refresh(TerminalView& v, bool resizeSeen) {
    const bool resumed = v.modes.resumes() != v.resumesSeen;
    // Sent to the background and back, the process may have another place.
    if (resumed) v.resizesSignalled = resizesSignalled(v.outFd);
    bool resized = false;
    if (resizeSeen || resumed || !v.resizesSignalled) {
        if (const std::optional<TerminalSize> now = terminalSize(v.outFd)) {
            resized = now->rows != v.size.rows || now->columns != v.size.columns;
            v.size = *now;
        }
    }
    if (resumed) {
        // Taken again after a stop, the terminal shows nothing of ours.
        v.resumesSeen = v.modes.resumes();
        v.showing = Showing::nothing;
        v.cursorAt.reset();
    }
    // The frame is built in the view's own buffer, which keeps its room
    // from one frame to the next.
    std::string& frame = v.frame;
    frame.assign(v.entering);
    frame += "\x1b[?25l";
    const std::size_t empty = frame.size();
    if (!bigEnough(v.size)) {
        if (resized || v.showing != Showing::request) appendRequest(v, frame);
        v.showing = Showing::request;
    } else if (!v.presented) {
        return;
    } else if (resized || v.showing != Showing::picture) {
        appendPicture(v, frame);
        v.showing = Showing::picture;
    } else {
        appendChanges(v, frame);
    }
    if (v.noticeStale && v.showing == Showing::picture) appendNotice(v, frame);
    v.noticeStale = false;
    const std::optional<CellPosition> cursor =
        v.showing == Showing::picture ? v.typing : std::nullopt;
    if (frame.size() == empty && cursor == v.cursorAt) return;
    appendCursor(v, frame, cursor);
    if (!v.entering.empty()) takeTerminal(v);
    writeAll(v.outFd, frame);
}

void presentScreen(TerminalView& v, const ScreenModel& screen) {
    // The art is worked out again only where the changes can have changed
    // it (screen_art.h), or taken from a screen seen before: a key's frame
    // costs microseconds.
    v.unshown |= updateCachedArt(v.arts, screen, v.presented ? screen.dirty : CellSet().set());
    v.presented = true;
    refresh(v, false);
    // After the frame's write: nobody waits for the copy.
    if (!artOnly(v.arts)) {
        v.behindPrepared.reset();
    } else if (v.behindPrepared) {
        *v.behindPrepared = screen;
    } else {
        v.behindPrepared = std::make_unique<ScreenModel>(screen);
    }
}

// Whether nothing waits to be read: no key, no signal.
bool nothingWaiting(TerminalView& v) {
    if (v.input.hasKey()) return false;
    pollfd waiting[2] = {{v.inFd, POLLIN, 0}, {v.modes.wakeFd(), POLLIN, 0}};
    return ::poll(waiting, v.modes.wakeFd() < 0 ? 1 : 2, 0) == 0;
}

// While nobody has pressed a key yet: art taken from a prepared screen gets
// what lies behind it, so that the key's frame costs what it would have,
// and the art of a new screen gets its room. A key already there comes
// first: its frame does the work then.
void workWhileIdle(TerminalView& v) {
    if (v.behindPrepared) {
        if (!nothingWaiting(v)) return;
        fillPreparedArt(v.arts, *v.behindPrepared);
        v.behindPrepared.reset();
    }
    if (spareRoomWanted(v.arts) && nothingWaiting(v)) makeSpareRoom(v.arts);
}

void showNotice(TerminalView& v, std::string_view message) {
    v.notice = message;
    v.noticeStale = false;
    if (v.showing != Showing::picture) return;
    std::string frame = v.cursorAt ? "\x1b[?25l" : "";
    appendNotice(v, frame);
    appendCursor(v, frame, v.cursorAt);
    writeAll(v.outFd, frame);
}

// The terminal speaks the kitty keyboard protocol: from now on it sends Esc
// and the Alt keys as sequences of their own, so a lone ESC waits for
// nothing. Its modes are stacked per screen, so it is popped on the
// alternate screen before leaving it (at the end and at a stop) and pushed
// again after coming back.
void pushKeyProtocol(TerminalView& v) {
    v.input.takeAnswer();
    // An answer can only come to the query sent with the first frame; were
    // one typed ahead of it, the terminal is taken first.
    if (!v.entering.empty()) {
        writeAll(v.outFd, v.entering);
        takeTerminal(v);
    }
    v.input.setSignalBytes(signalBytesOf(v.inFd));
    v.modes.setLeaveSequence(v.outFd, std::string(popKeyProtocol) + std::string(leaveSequence));
    v.modes.setReenterSequence(std::string(enterSequence) + std::string(pushDisambiguated));
    writeAll(v.outFd, pushDisambiguated);
}

ReadStop readViewKeys(TerminalView& v) {
    for (;;) {
        // Again after the key protocol's answer, which may come first.
        workWhileIdle(v);
        const ReadStop stop =
            readKeysUntil(v.inFd, v.input, std::nullopt, &v.waitMask, v.modes.wakeFd());
        if (stop != ReadStop::answer) return stop;
        pushKeyProtocol(v);
    }
}

KeyRead readViewKey(TerminalView& v, KeyWait wait) {
    // A notice taken away by a key that changed nothing on the screen.
    if (wait == KeyWait::forKey && v.noticeStale) showNotice(v, {});
    if (wait == KeyWait::none) {
        v.input.expire(Clock::now());
    } else if (readViewKeys(v) == ReadStop::signal) {
        // Only while waiting here may SIGWINCH come through, so a resize
        // while the program works is seen at the latest when it next waits;
        // a resume after a stop wakes it too, for the whole screen.
        refresh(v, true);
    }
    if (const std::optional<Key> key = v.input.next()) {
        // A notice stays until the next key: that key has seen it. It goes
        // with the key's frame, in the same write.
        if (!v.notice.empty()) {
            v.notice.clear();
            v.noticeStale = true;
        }
        return {KeyReadStatus::key, *key};
    }
    if (v.input.ended()) return {KeyReadStatus::ended, {}};
    return {KeyReadStatus::none, {}};
}

class TerminalViewPresenter final : public Presenter {
public:
    TerminalViewPresenter(int inFd, int outFd, ColourDepth colours, TerminalEncoding encoding)
        : view(inFd, outFd, colours, encoding) {}

    void present(const ScreenModel& screen) override { presentScreen(view, screen); }
    KeyRead readKey(KeyWait wait) override { return readViewKey(view, wait); }
    void notify(std::string_view message) override { showNotice(view, message); }
    bool showTypingCursor(std::optional<CellPosition> at) override {
        view.typing = at;
        return true;
    }

    TerminalView view;
};

}  // namespace

ColourDepth colourDepthFor(const char* colorterm) {
    if (colorterm == nullptr) return ColourDepth::ansi16;
    const std::string_view value = colorterm;
    return value == "truecolor" || value == "24bit" ? ColourDepth::truecolor : ColourDepth::ansi16;
}

PresenterOpening openTerminalView(int inFd, int outFd, ColourDepth colours,
                                  TerminalEncoding encoding,
                                  std::span<const PreparedScreen> prepared) {
    if (!isTerminal(outFd)) return {nullptr, "the output is not a terminal"};
    auto presenter = std::make_unique<TerminalViewPresenter>(inFd, outFd, colours, encoding);
    TerminalView& v = presenter->view;
    v.arts.prepared = prepared;
    // Typed bytes are in the terminal's encoding; a pipe's are UTF-8.
    v.input = v.modes.enterRawMode(inFd) ? KeyInput(KeyDecoderMode::terminal, encoding)
                                         : KeyInput(KeyDecoderMode::pipe);

    // No SA_RESTART: the signal is there to break the wait.
    struct sigaction resize = {};
    resize.sa_handler = wakeOnResize;
    sigemptyset(&resize.sa_mask);
    ::sigaction(SIGWINCH, &resize, &v.previousResizeAction);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGWINCH);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &v.previousMask);
    v.waitMask = v.previousMask;
    sigdelset(&v.waitMask, SIGWINCH);

    v.entering = enterSequence;
    if (v.input.mode() == KeyDecoderMode::terminal) {
        v.entering += queryKeyProtocol;
        v.input.awaitKeyProtocolAnswer();
    }
    v.size = terminalSize(outFd).value_or(TerminalSize{0, 0});
    v.resizesSignalled = resizesSignalled(outFd);
    v.showing = Showing::nothing;
    return {std::move(presenter), {}};
}

}  // namespace af

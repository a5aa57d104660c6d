#pragma once
// The graphics screen shown in a terminal (over SSH, say): a presenter for
// GraphicsDisplay that draws each 8x16 cell as one character (cell_rules.h),
// centred in the terminal, on the alternate screen, and reads keys from the
// terminal in raw mode, pastes marked (bracketed paste). The terminal's
// cursor is hidden but where the player types (showTypingCursor); it is no
// part of the picture.
//
// Each present writes one buffer, with one write, holding only the cells
// whose character or colour changed. A terminal smaller than 80x30 shows a
// request for a larger one until it is resized; the picture then comes back
// whole. Keys typed meanwhile still count.

#include <span>

#include "platform/screen/graphics_display.h"
#include "platform/terminal/screen_art_cache.h"
#include "platform/terminal/terminal_encoding.h"

namespace af {

inline constexpr int minTerminalRows = screenRows;
inline constexpr int minTerminalColumns = screenColumns;

enum class ColourDepth {
    ansi16,     // the 16 ANSI colours, VGA numbers mapped to them
    truecolor,  // the VGA palette exactly, as 24-bit colour
};

// Truecolor when COLORTERM (pass its value, or null when unset) says
// "truecolor" or "24bit"; otherwise the 16 colours every terminal has.
ColourDepth colourDepthFor(const char* colorterm);

// Takes the terminal on `outFd` for the graphics screen: alternate screen,
// cursor hidden, line wrap off, bracketed paste on, keys from `inFd` raw (a
// terminal; any other input is read as a pipe, see KeyDecoderMode::pipe).
// Resizes are noticed by SIGWINCH waking the wait for a key, whose
// disposition and blocking the view holds while it is open.
//
// When the presenter is destroyed the terminal is put back as it was, and
// so it is on SIGINT, SIGTERM, SIGHUP and SIGQUIT and for a stop (Ctrl-Z);
// going on after the stop takes it again and draws the whole screen at the
// terminal's size then. The view holds the program's TerminalModes, so no
// other may exist while it is open, and at most one view.
//
// Characters go out in `encoding`, and typed bytes are read in it; where a
// code page lacks a character of the picture the nearest it has stands in
// (terminal_encoding.h). Keys from a pipe are read as UTF-8.
//
// The art of the `prepared` screens is taken as it is when one of them is
// presented (screen_art_cache.h).
//
// No presenter, with the problem saying why, when `outFd` is not a
// terminal. The descriptors stay open.
PresenterOpening openTerminalView(int inFd, int outFd, ColourDepth colours,
                                  TerminalEncoding encoding,
                                  std::span<const PreparedScreen> prepared = {});

}  // namespace af

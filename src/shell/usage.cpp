/*
 * Keeps the whole help text as one string literal and hands out a view of it. Nothing in it is
 * computed, so a change to the behaviour it describes, such as how splitCommandLine takes --edit
 * or which exit status runProgram returns, has to be carried into these words by hand.
 */
#include "shell/usage.h"

namespace af {

// The view points into a literal with static storage, so it stays valid for the whole run and
// nobody frees it. In the raw literal line breaks, quotes and backslashes stand as typed: the text
// starts right after the opening parenthesis, without a blank line, and already ends with a line
// break. A closing parenthesis directly followed by a double quote would end the literal early, so
// new text must not contain that pair.
std::string_view usageText() {
    return R"(Usage: antifleet                     interactive: the fleet editor
       antifleet --edit FLEET.FLT    the fleet editor, opened on a fleet file
       antifleet FLEET.FLT RESULT    read a fleet file, design, write RESULT.anf
       antifleet --help | --version

Antifleet sizes one counter-ship (an anti-ship) for each enemy ship design:
fast enough, surviving the enemy's shots and killing it with the chances you
want, within the mass you accept. For every complete enemy row it asks
"Speed=", "Ver_def=", "Ver_at=" and "M=" (-1 leaves a ship) and writes all
anti-ships to NAME.anf.

Interactive mode (no arguments) shows the fleet editor on a 640x480 screen:
type your techs and up to 19 enemy designs, Enter stores a value, Tab moves
on without storing, Esc starts the design; Alt+I 'clever' speed, Alt+A
advanced options, Alt+S save the fleet as NAME.flt, Alt+H help, Alt+Q quit.
F12 saves a screenshot as antifleet-NNN.png in the current folder.

--edit FLEET.FLT opens the editor on a saved fleet (its name is found
regardless of letter case): every stored value stands in its cell as if
typed, a value too long for its cell ends in ">" there, and the editor goes on
as usual, so one value can be corrected, saved again or designed.

Command-line mode (FLEET.FLT RESULT) reads the fleet file (its name is found
regardless of letter case), asks the design questions on the terminal and
writes RESULT.anf. Keys may come from a pipe:
  antifleet FLEET.FLT RESULT < answers.txt > run.log

Every run ends by showing forecast.txt of the current folder, if there is one,
and waiting for a key.

Environment:
  ANTIFLEET_DISPLAY  window | terminal | none: where interactive mode draws its
                     screen: an SDL2 window, the screen drawn with characters
                     in this terminal (at least 80x30), or nothing shown with
                     keys read from standard input. Without it: the window
                     when a desktop is there, else the terminal view on a
                     terminal, else none.
  COLORTERM          truecolor or 24bit: the terminal view uses the exact
                     colours, otherwise the 16 ANSI colours

Files:
  NAME.flt       fleet file: your techs and the enemy fleet
  NAME.anf       anti-ship file: one 13-line record per designed anti-ship
  forecast.txt   shown at the end of every run
  antifleet-NNN.png  screenshots (F12)

Exit status: 0 after an ordinary end, 1 when the run has no result file or
after a file or input failure ("File not found", "Input past end of file",
...), 2 when the display asked for cannot be used.
)";
}

}  // namespace af

#pragma once
// The hand-over from antifleet to antifleet-screen. antifleet is linked for
// quick command-line runs (one static file where the build can make one) and
// cannot load the window module or libpng, which would bring a second C
// library into the process; antifleet-screen, linked with shared libraries,
// shows the graphics screen (antifleet shows the terminal view alone itself,
// terminal_opening.h). main hands a run of the graphics screen over
// after the display plan and before any display is built, so the program
// that takes this process's place starts from the same command line and
// environment with nothing read, written or shown.

#include <optional>
#include <string>

namespace af {

// The file name of the program that shows the graphics screen, looked for
// where the program's own files are (program_files.h).
inline constexpr char screenProgramFile[] = "antifleet-screen";

// Replaces this process with antifleet-screen, started with `commandLine`
// (main's argv) and the same environment. Returns only when it cannot, with
// why: the program is missing or not executable in every place looked at
// (each named), it is this very program (a copy in its place would hand
// over to itself for ever), or it cannot be started.
//
// The program started is told the version of the one that hands over (in
// the environment variable handOverVersionVariable), so that a screen
// program of another build, found beside a link or in the install folder,
// refuses the run instead of running it as another version would.
[[nodiscard]] std::string handOverToScreenProgram(char* const* commandLine);

inline constexpr char handOverVersionVariable[] = "ANTIFLEET_HANDOVER_VERSION";

// In antifleet-screen, first in main: why this program refuses a run handed
// over by an antifleet of another version (naming both and this program's
// file), or nothing. Taken out of the environment either way.
std::optional<std::string> handOverRefusal();

}  // namespace af

#pragma once
// Standard input, output and error as the program expects to find them.

namespace af {

// Gives each of the descriptors 0, 1 and 2 that is closed /dev/null, so that
// no file the program opens later takes its place: a closed standard input
// then reads as the end of input (as with </dev/null), instead of the
// program waiting for keys on a pipe of its own. Call it first in main.
void openClosedStandardFiles();

}  // namespace af

#pragma once
// Reading and saving the fleet file NAME.flt: read in command-line runs and
// written by the editor's Alt+S; its text form is in fleet_text.h.

#include "base/display.h"
#include "base/model.h"

namespace af {

// Reads program.fleetFileName (found regardless of letter case) into the own
// techs and enemy rows 1 to n; later rows are left as they are. Beyond 19
// records the rest is ignored and the player is told so, and a key is
// awaited and left queued: true then. Throws FatalError with the
// player-facing message when the file cannot be read.
bool readFleetFile(Program& program, Display& display);

// Alt+S in the editor: asks for a name of at most 8 characters on row 28 and
// writes NAME.flt. A failure is shown on row 29 and the editor goes on with
// its data; it does not end the run. True when the file was written.
bool saveFleetFile(Program& program, Display& display);

}  // namespace af

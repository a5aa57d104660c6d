#pragma once
// The fleet table editor, the interactive mode's main loop: the own techs and
// the enemy fleet typed in one cell at a time, and the menu commands.
//
// The screen shows only what was typed, never the stored data: text typed
// and then dropped (Tab, Up) stays visible. Typing into a cell clears what it
// showed at the first key, so the screen shows what will be stored.

#include <functional>
#include <string>
#include <string_view>

#include "base/display.h"
#include "base/model.h"

namespace af {

// What the loop carries from pass to pass.
struct EditorCursor {
    int field = 1;         // 1-15 in the order of travel, see fieldLayout
    int row = 1;           // enemy ship 1-19; only fields 5-15 use it
    std::string editText;  // typed into the current cell and not stored yet
};

// Work the editor hands to other stages.
struct EditorHooks {
    // Alt+S: asks for a name on row 28 from column 34 and writes the fleet
    // file; true when it was written. Not set: Alt+S only blanks the prompt
    // line.
    std::function<bool(Program&, Display&)> saveFleet;
    // Someone sees the screen: Alt+Q with a fleet typed since the last save
    // asks once, and only a second Alt+Q quits. Unseen runs quit at once.
    bool confirmQuit = false;
    // A typed start keeps the own techs once all four are stored, so that
    // Tab and Enter skip them; a saved fleet's techs change between turns.
    bool lockOwnTechs = true;
};

// How the player left the editor.
enum class EditorExit {
    design,  // Esc: the fleet goes to the design dialogue
    quit,    // Alt+Q: straight to the end of the run, nothing designed or saved
};

// The stored own techs and enemy rows written into their cells on the drawn
// main screen, as if each had been typed and stored: names as they are,
// numbers in the fleet file's form (20, 2.5, .5, 1.234568E+07). A value not
// entered leaves its cell empty. For a fleet read from a file before the
// editor starts.
void showStoredValues(const Program& program, Display& display);

// What a cell `width` characters wide shows of `text`: the text when it fits,
// else its first `width` characters with the last one replaced by ">", so
// that a cut value is seen to be cut. The stored value stays whole.
std::string cellText(std::string_view text, int width);

// Runs the loop on the drawn main screen, the cursor in field 1, until Esc or
// Alt+Q. Esc and Alt+S first store a text typed and not stored, as Enter
// would; Alt+Q drops it. The end of scripted input throws InputEnded out of
// here.
EditorExit runEditor(Program& program, Display& display, const EditorHooks& hooks = {});

}  // namespace af

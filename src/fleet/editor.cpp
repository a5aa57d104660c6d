#include "fleet/editor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/number_forms.h"
#include "help/advanced_options.h"
#include "help/help_screen.h"
#include "screen/field_layout.h"
#include "screen/main_screen.h"

namespace af {
namespace {

constexpr int nameField = 5;
constexpr Colour headingHighlight = Colour::red;
constexpr Colour typedColour = Colour::white;
constexpr Colour markerColour = Colour::lightGreen;

bool pressed(const std::optional<Key>& key, std::uint8_t ch) {
    return key && key->is(ch);
}
bool pressed(const std::optional<Key>& key, Scan scan) {
    return key && key->is(scan);
}

bool inTable(const EditorCursor& cursor) {
    return cursor.field >= nameField;
}

// The screen row of the current cell.
int cellRow(const EditorCursor& cursor) {
    const FieldLayout& layout = fieldLayout(cursor.field);
    return inTable(cursor) ? layout.cellRow + cursor.row - 1 : layout.cellRow;
}

// Tab and Enter: the next column, back at ship 1, the marker gone.
void nextField(Display& display, EditorCursor& cursor) {
    cursor.field = cursor.field % editorFieldCount + 1;
    drawRowMarker(display, cursor.row, Colour::black);
    cursor.row = 1;
    cursor.editText.clear();
}

// Where the next typed character goes: the current cell after its text.
CellPosition typingPosition(const EditorCursor& cursor) {
    return {cellRow(cursor),
            fieldLayout(cursor.field).cellColumn + static_cast<int>(cursor.editText.size())};
}

// How many characters each cell shows, by field and ship (own techs on ship
// 1): what the first typed key of a cell clears. Only as wide as the text,
// since the last cells of the table lie over the box's edge.
struct ShownWidths {
    std::array<std::array<int, fleetRows>, editorFieldCount> width{};
    int& at(const EditorCursor& cursor) {
        return width.at(static_cast<std::size_t>(cursor.field - 1))
            .at(static_cast<std::size_t>(cursor.row - 1));
    }
};

void typeCharacter(Display& display, EditorCursor& cursor, ShownWidths& shown, char ch) {
    const FieldLayout& layout = fieldLayout(cursor.field);
    int& width = shown.at(cursor);
    if (cursor.editText.empty() && width > 0) {
        // What the cell showed (typed before, or a value read with --edit)
        // goes, or its tail would read as part of the new value.
        display.moveCursor(cellRow(cursor), layout.cellColumn);
        display.writeText(std::string(static_cast<std::size_t>(width), ' '));
        width = 0;
    }
    // The comma is the decimal point where players write it so.
    if (cursor.field != nameField && ch == ',') ch = '.';
    display.moveCursor(cellRow(cursor),
                       layout.cellColumn + static_cast<int>(cursor.editText.size()));
    display.writeText(std::string_view(&ch, 1));
    cursor.editText += ch;
    width = std::max(width, static_cast<int>(cursor.editText.size()));
}

bool typeable(const EditorCursor& cursor, std::uint8_t ch) {
    if (cursor.field == nameField)
        return ch != 0 && ch != Key::tab.ch && ch != Key::backspace.ch && ch != Key::esc.ch &&
               ch != Key::enter.ch;
    return (ch >= '0' && ch <= '9') || ch == '.' || ch == ',';
}

bool cellEmpty(const Program& program, const EditorCursor& cursor) {
    if (!cursor.editText.empty()) return false;
    const EnemyShip& ship = program.enemies.row(cursor.row);
    if (cursor.field == nameField) return ship.name.find_first_not_of(' ') == std::string::npos;
    return !isEntered(column(ship, cursor.field - nameField));
}

void storeCell(Program& program, const EditorCursor& cursor) {
    const auto number = [&] { return parseSingle(cursor.editText); };
    switch (fieldLayout(cursor.field).kind) {
        case FieldKind::ownTech:
            techLevel(program.own, cursor.field) = number();
            break;
        case FieldKind::name:
            program.enemies.row(cursor.row).name = cursor.editText;
            break;
        case FieldKind::enemyNumber:
            column(program.enemies.row(cursor.row), cursor.field - nameField) = number();
            break;
    }
}

void moveToShip(Display& display, EditorCursor& cursor, int row) {
    drawRowMarker(display, cursor.row, Colour::black);
    cursor.row = row;
    cursor.editText.clear();
    drawRowMarker(display, cursor.row, markerColour);
}

void showCell(Display& display, const EditorCursor& at, std::string_view text) {
    if (text.empty()) return;
    const FieldLayout& layout = fieldLayout(at.field);
    display.moveCursor(cellRow(at), layout.cellColumn);
    display.writeText(cellText(text, layout.maxLength));
}

// What showStoredValues writes into the cell of `at`; empty for none.
std::string storedCellText(const Program& program, const EditorCursor& at) {
    std::string text;
    if (at.field < nameField) {
        const float value = techLevel(program.own, at.field);
        if (isEntered(value)) text = numberToBareText(value);
    } else if (at.field == nameField) {
        text = program.enemies.row(at.row).name;
    } else {
        const float value = column(program.enemies.row(at.row), at.field - nameField);
        if (isEntered(value)) text = numberToBareText(value);
    }
    return cellText(text, fieldLayout(at.field).maxLength);
}

ShownWidths storedWidths(const Program& program) {
    ShownWidths shown;
    for (int field = 1; field <= editorFieldCount; ++field) {
        const int rows = field < nameField ? 1 : fleetRows;
        for (int row = 1; row <= rows; ++row) {
            const EditorCursor at{field, row, {}};
            shown.at(at) = static_cast<int>(storedCellText(program, at).size());
        }
    }
    return shown;
}

// "> -1", not allEntered's "!= -1": the lock waits for four values the editor stored (0 or more).
bool ownTechsStored(const TechLevels& own) {
    return own.D > notEntered && own.W > notEntered && own.S > notEntered && own.C > notEntered;
}

// The asking Alt+Q's line: where a failed save tells why.
constexpr int quitNoteRow = 29;
constexpr int quitNoteColumn = 34;
constexpr std::string_view quitNote = "Fleet not saved - Alt+Q again to quit";

void showQuitNote(Display& display, bool shown) {
    display.moveCursor(quitNoteRow, quitNoteColumn);
    display.writeText(shown ? std::string(quitNote) : std::string(quitNote.size(), ' '));
}

}  // namespace

std::string cellText(std::string_view text, int width) {
    // Code page 866 has no "»" (its 0xAF is the letter "п", which would read
    // as part of a name); ">" is the nearest sign for "it goes on".
    constexpr char cutMark = '>';
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) <= width) return std::string(text);
    std::string shown(text.substr(0, static_cast<std::size_t>(width)));
    shown.back() = cutMark;
    return shown;
}

void showStoredValues(const Program& program, Display& display) {
    display.setColour(typedColour);
    for (int field = 1; field <= editorFieldCount; ++field) {
        const int rows = field < nameField ? 1 : fleetRows;
        for (int row = 1; row <= rows; ++row) {
            const EditorCursor at{field, row, {}};
            showCell(display, at, storedCellText(program, at));
        }
    }
}

// One pass per poll, the steps in this order: each step sees the key of the
// poll and the cursor as the steps before it left it (Enter that stores the
// last own tech is turned into field 5 by the lock of the next pass).
EditorExit runEditor(Program& program, Display& display, const EditorHooks& hooks) {
    EditorCursor cursor;
    // The fleet start-up showed in the cells (showStoredValues).
    ShownWidths shown = storedWidths(program);
    std::optional<int> redHeading;  // none until the first pass
    // A value stored since the start or the last save; a fleet read with
    // --edit starts as saved.
    bool unsaved = false;
    bool quitAsked = false;  // the last key was an Alt+Q that asked
    const auto store = [&] {
        storeCell(program, cursor);
        unsaved = true;
    };
    // What the editor opens has its own typing, or none. The help, the
    // options and the save prompt keep the window's close as the editor's
    // Alt+Q, which they pass over: a close there loses no fleet.
    const auto leaveTyping = [&display] { display.showTypingCursor(std::nullopt); };
    // The design and the end take the window's close as a close.
    const auto leaveEditor = [&] {
        leaveTyping();
        display.closeAsAltQ(false);
    };
    for (;;) {
        // Before the poll, so that the first pass's frame has its red heading
        // and the screen's first present is whole.
        if (hooks.lockOwnTechs && ownTechsStored(program.own) && !inTable(cursor))
            cursor.field = nameField;

        // Drawn only when the field changes: redrawing the same red heading
        // every pass would look no different.
        if (redHeading != cursor.field) {
            if (redHeading)
                drawFieldHeading(display, *redHeading, fieldLayout(*redHeading).headingColour);
            drawFieldHeading(display, cursor.field, headingHighlight);
            redHeading = cursor.field;
        }

        // As the last pass left the cell: a poll that waits follows a pass
        // without a key, which changed nothing.
        display.showTypingCursor(typingPosition(cursor));
        // Closing the window is one more Alt+Q while a fleet would be lost.
        display.closeAsAltQ(hooks.confirmQuit && unsaved);
        const std::optional<Key> key = display.pollKey();

        if (quitAsked && key && !pressed(key, Scan::altQ)) {
            showQuitNote(display, false);
            quitAsked = false;
        }

        display.setColour(typedColour);

        if (pressed(key, Key::tab.ch)) nextField(display, cursor);

        if (pressed(key, Key::backspace.ch) && !cursor.editText.empty()) {
            cursor.editText.pop_back();
            display.moveCursor(cellRow(cursor), fieldLayout(cursor.field).cellColumn +
                                                    static_cast<int>(cursor.editText.size()));
            display.writeText(" ");
        }

        if (key && !key->extended() && typeable(cursor, key->ch) &&
            static_cast<int>(cursor.editText.size()) < fieldLayout(cursor.field).maxLength)
            typeCharacter(display, cursor, shown, static_cast<char>(key->ch));

        if (pressed(key, Scan::down) && inTable(cursor) && cursor.row < fleetRows &&
            !cellEmpty(program, cursor)) {
            if (!cursor.editText.empty()) store();
            moveToShip(display, cursor, cursor.row + 1);
        }

        if (pressed(key, Scan::up) && inTable(cursor) && cursor.row > 1)
            moveToShip(display, cursor, cursor.row - 1);

        if (pressed(key, Key::enter.ch) && !cursor.editText.empty()) {
            store();
            nextField(display, cursor);
        }

        if (pressed(key, Key::esc.ch)) {
            if (!cursor.editText.empty()) store();
            leaveEditor();
            return EditorExit::design;
        }

        if (pressed(key, Scan::altA)) {
            leaveTyping();
            showAdvancedOptions(program, display);
        }
        if (pressed(key, Scan::altH)) {
            leaveTyping();
            showHelp(program, display);
        }
        if (pressed(key, Scan::altQ)) {
            if (hooks.confirmQuit && unsaved && !quitAsked) {
                showQuitNote(display, true);
                quitAsked = true;
            } else {
                leaveEditor();
                return EditorExit::quit;
            }
        }

        if (pressed(key, Scan::altI)) {
            program.settings.clever = !program.settings.clever;
            drawCleverLamp(display, program.settings.clever);
        }

        if (pressed(key, Scan::altS)) {
            // Stored in place: the cursor stays, and typing on extends the
            // text, which Enter stores again.
            if (!cursor.editText.empty()) store();
            leaveTyping();
            if (hooks.saveFleet && hooks.saveFleet(program, display)) unsaved = false;
            display.moveCursor(28, 34);
            display.writeLine(std::string(35, ' '));
        }
    }
}

}  // namespace af

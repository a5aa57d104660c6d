#include "fleet/editor.h"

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

void typeCharacter(Display& display, EditorCursor& cursor, char ch) {
    display.moveCursor(cellRow(cursor), fieldLayout(cursor.field).cellColumn +
                                            static_cast<int>(cursor.editText.size()));
    display.writeText(std::string_view(&ch, 1));
    cursor.editText += ch;
}

bool typeable(const EditorCursor& cursor, std::uint8_t ch) {
    if (cursor.field == nameField)
        return ch != 0 && ch != Key::tab.ch && ch != Key::backspace.ch && ch != Key::esc.ch &&
               ch != Key::enter.ch;
    return (ch >= '0' && ch <= '9') || ch == '.';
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

// "> -1", not allEntered's "!= -1": the lock waits for four values the editor stored (0 or more).
bool ownTechsStored(const TechLevels& own) {
    return own.D > notEntered && own.W > notEntered && own.S > notEntered && own.C > notEntered;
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
    for (int order = 1; order <= 4; ++order) {
        const float value = techLevel(program.own, order);
        if (isEntered(value))
            showCell(display, EditorCursor{order, 1, {}}, numberToBareText(value));
    }
    for (int row = 1; row <= fleetRows; ++row) {
        const EnemyShip& ship = program.enemies.row(row);
        showCell(display, EditorCursor{nameField, row, {}}, ship.name);
        for (int c = 1; c <= enemyColumns; ++c) {
            const float value = column(ship, c);
            if (isEntered(value))
                showCell(display, EditorCursor{nameField + c, row, {}}, numberToBareText(value));
        }
    }
}

// One pass per poll, the steps in this order: each step sees the key of the
// poll and the cursor as the steps before it left it (Enter that stores the
// last own tech is turned into field 5 by the lock of the next pass).
EditorExit runEditor(Program& program, Display& display, const EditorHooks& hooks) {
    EditorCursor cursor;
    std::optional<int> redHeading;  // none until the first pass
    // What the editor opens has its own typing, or none.
    const auto leaveTyping = [&display] { display.showTypingCursor(std::nullopt); };
    for (;;) {
        // As the last pass left the cell: a poll that waits follows a pass
        // without a key, which changed nothing.
        display.showTypingCursor(typingPosition(cursor));
        const std::optional<Key> key = display.pollKey();

        if (ownTechsStored(program.own) && !inTable(cursor)) cursor.field = nameField;

        // Drawn only when the field changes: redrawing the same red heading
        // every pass would look no different.
        if (redHeading != cursor.field) {
            if (redHeading)
                drawFieldHeading(display, *redHeading, fieldLayout(*redHeading).headingColour);
            drawFieldHeading(display, cursor.field, headingHighlight);
            redHeading = cursor.field;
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
            typeCharacter(display, cursor, static_cast<char>(key->ch));

        if (pressed(key, Scan::down) && inTable(cursor) && cursor.row < fleetRows &&
            !cellEmpty(program, cursor)) {
            if (!cursor.editText.empty()) storeCell(program, cursor);
            moveToShip(display, cursor, cursor.row + 1);
        }

        if (pressed(key, Scan::up) && inTable(cursor) && cursor.row > 1)
            moveToShip(display, cursor, cursor.row - 1);

        if (pressed(key, Key::enter.ch) && !cursor.editText.empty()) {
            storeCell(program, cursor);
            nextField(display, cursor);
        }

        if (pressed(key, Key::esc.ch)) {
            leaveTyping();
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
            leaveTyping();
            return EditorExit::quit;
        }

        if (pressed(key, Scan::altI)) {
            program.settings.clever = !program.settings.clever;
            drawCleverLamp(display, program.settings.clever);
        }

        if (pressed(key, Scan::altS)) {
            leaveTyping();
            if (hooks.saveFleet) hooks.saveFleet(program, display);
            display.moveCursor(28, 34);
            display.writeLine(std::string(35, ' '));
        }
    }
}

}  // namespace af

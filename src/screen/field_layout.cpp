/*
 * Keeps the editor's field positions and headings in one constant table, and draws a field's
 * heading or the marker beside a ship's row. The headings are written in UTF-8 and turned into
 * code page 866 on the first lookup; after that a lookup only returns a reference into the
 * converted copy. Field numbers follow the table's order, so moving a row renumbers the fields.
 */
#include "screen/field_layout.h"

#include <array>
#include <cassert>
#include <cstddef>

#include "base/cp866.h"

namespace af {
namespace {

struct Field {
    FieldKind kind;
    // Cells can be tight: own D takes columns 6 to 9 and the heading S stands at 10, so a larger
    // `maxLength` would run into it.
    int cellRow, cellColumn, maxLength;
    const char* heading;  // UTF-8
    int headingRow, headingColumn;
    Colour headingColour;
};

constexpr Colour own = Colour::lightCyan;
constexpr Colour enemy = Colour::white;

// clang-format off
constexpr Field fields[editorFieldCount] = {
    // kind                  cell     length  heading    at      colour
    {FieldKind::ownTech,     8,  6,  4,      "D",       8,  5,  own},
    {FieldKind::ownTech,     9,  6,  4,      "W",       9,  5,  own},
    {FieldKind::ownTech,     8, 11,  4,      "S",       8, 10,  own},
    {FieldKind::ownTech,     9, 11,  4,      "C",       9, 10,  own},
    {FieldKind::name,        8, 19,  8,      "Имя",     7, 21,  enemy},
    {FieldKind::enemyNumber, 8, 28,  4,      "D",       7, 29,  enemy},
    {FieldKind::enemyNumber, 8, 33,  4,      "A",       7, 34,  enemy},
    {FieldKind::enemyNumber, 8, 38,  4,      "W",       7, 39,  enemy},
    {FieldKind::enemyNumber, 8, 43,  4,      "S",       7, 44,  enemy},
    {FieldKind::enemyNumber, 8, 48,  4,      "C",       7, 49,  enemy},
    {FieldKind::enemyNumber, 8, 55,  4,      "Кол-во",  7, 54,  enemy},
    {FieldKind::enemyNumber, 8, 60,  4,      "D",       7, 61,  enemy},
    {FieldKind::enemyNumber, 8, 65,  4,      "W",       7, 66,  enemy},
    {FieldKind::enemyNumber, 8, 70,  4,      "S",       7, 71,  enemy},
    {FieldKind::enemyNumber, 8, 75,  4,      "C",       7, 76,  enemy},
};
// clang-format on

// The headings in code page 866, converted once.
std::array<FieldLayout, editorFieldCount> makeLayouts() {
    std::array<FieldLayout, editorFieldCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Field& f = fields[i];
        all[i] = FieldLayout{
            .kind = f.kind,
            .cellRow = f.cellRow,
            .cellColumn = f.cellColumn,
            .maxLength = f.maxLength,
            .heading = cp866(f.heading),
            .headingRow = f.headingRow,
            .headingColumn = f.headingColumn,
            .headingColour = f.headingColour,
        };
    }
    return all;
}

}  // namespace

const FieldLayout& fieldLayout(int field) {
    assert(field >= 1 && field <= editorFieldCount);
    // Lives to the end of the run, so callers may hold on to the reference.
    static const std::array<FieldLayout, editorFieldCount> layouts = makeLayouts();
    // Numbers start at 1: field 5, the name, is `layouts[4]`.
    return layouts[static_cast<std::size_t>(field - 1)];
}

void drawFieldHeading(Display& display, int field, Colour colour) {
    const FieldLayout& layout = fieldLayout(field);
    // The caller's colour, not the layout's `headingColour`, so that a heading can be lit up and
    // put back.
    display.setColour(colour);
    display.moveCursor(layout.headingRow, layout.headingColumn);
    display.writeLine(layout.heading);
}

void drawRowMarker(Display& display, int ship, Colour colour) {
    // Ship 1 takes pixel rows 118 to 123, ship 2 takes 134 to 139, and so on in steps of 16.
    const MarkerBox box = rowMarker(ship);
    display.fillBox(box.left, box.top, box.right, box.bottom, colour);
}

}  // namespace af

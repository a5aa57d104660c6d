#pragma once
// The editor's fifteen fields on the main screen: where each is typed and
// where its heading stands. The main screen draws the headings from this
// table and the editor lights them up from it, so the two cannot drift apart.

#include <string>

#include "base/colour.h"
#include "base/display.h"

namespace af {

inline constexpr int editorFieldCount = 15;

enum class FieldKind {
    ownTech,      // fields 1-4: own D, W, S, C
    name,         // field 5: the ship's name
    enemyNumber,  // fields 6-15: the ship's column field - 5
};

struct FieldLayout {
    FieldKind kind = FieldKind::enemyNumber;
    int cellRow = 0;  // fields 5-15: the row of ship 1; ship r is on row 7 + r
    int cellColumn = 0;
    int maxLength = 4;
    std::string heading;  // code page 866
    int headingRow = 0;
    int headingColumn = 0;
    Colour headingColour = Colour::white;
};

// Fields 1 to 15 in the order of travel: the own D, W, S and C, then the
// enemy ship's name and its ten numbers.
const FieldLayout& fieldLayout(int field);

// The field's heading in `colour`; the cursor ends on the next row.
void drawFieldHeading(Display& display, int field, Colour colour);

// The marker left of the table that points at the current ship: 6x6 pixels
// level with the ship's row, inclusive corners.
struct MarkerBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
constexpr MarkerBox rowMarker(int ship) {
    const int top = 118 + 16 * (ship - 1);
    return {124, top, 129, top + 5};
}
void drawRowMarker(Display& display, int ship, Colour colour);

}  // namespace af

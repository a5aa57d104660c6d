#pragma once
// Key steps of the advanced options dialog, apart from its loop so that the
// bounds and the single-precision stepping can be tested without a display.

#include "base/keys.h"

namespace af {

enum class OptionItem { driveMass, speed };

// Down selects the next item, Up the previous one, round over both.
OptionItem selectionAfterKey(OptionItem selected, Key key);

// PgUp +1, PgDn -1, kept within 0..100 percent.
float driveMassLimitAfterKey(float driveMassLimit, Key key);

// PgUp lowers the gain (the shown 1 - gain rises), PgDn raises it; kept at 0
// or more and below 1. Stepped in float on purpose: the shown values drift
// after many steps exactly as the player has always seen them.
float minSpeedGainAfterKey(float minSpeedGain, Key key);

}  // namespace af

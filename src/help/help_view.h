#pragma once
// Scrolling of the help page, apart from the help loop so that the clamping
// at both ends can be tested without a display.

#include "base/keys.h"
#include "help/help_text.h"

namespace af {

inline constexpr int helpPageLines = 16;
inline constexpr int helpPageStep = 15;  // one line less than a page: the last line stays in view
inline constexpr int lastHelpTop =
    helpLineCount - helpPageStep;  // the last page ends on the last line

// The first line shown after `key`: Down, Up, PgDn and PgUp scroll, held to
// 1..lastHelpTop; other keys leave it.
int helpTopAfterKey(int helpTop, Key key);

}  // namespace af

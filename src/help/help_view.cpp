/*
 * Moves the help page's top line by key.
 */
#include "help/help_view.h"

#include <algorithm>

namespace af {

int helpTopAfterKey(int helpTop, Key key) {
    if (key.is(Scan::down)) helpTop += 1;
    if (key.is(Scan::up)) helpTop -= 1;
    if (key.is(Scan::pgDn)) helpTop += helpPageStep;
    if (key.is(Scan::pgUp)) helpTop -= helpPageStep;
    // PgDn from 230 gives 245, held to 233.
    return std::clamp(helpTop, 1, lastHelpTop);
}

}  // namespace af

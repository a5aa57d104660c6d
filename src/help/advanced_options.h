#pragma once
// The advanced options dialog in the menu panel: the drive mass limit and the
// 'Clever' speed limit, stepped with PgUp and PgDn.

#include <string>

#include "base/display.h"
#include "base/model.h"
#include "help/option_steps.h"

namespace af {

// The value row of an item: "limit=" and the drive mass percentage with "%",
// or the 'Clever' speed limit 1 - minSpeedGain.
std::string optionValueRow(OptionItem item, const DesignSettings& settings);

// Both items, caption and value row each: drive mass on rows 13-14, speed on
// rows 15-16, from column 2; the unselected item in white, the selected one
// in yellow.
void drawOptionItems(Display& display, const DesignSettings& settings, OptionItem selected);

// Runs the dialog until Enter, starting on the drive mass item; then the menu
// panel is back. Changes program.settings' two limits.
void showAdvancedOptions(Program& program, Display& display);

}  // namespace af
